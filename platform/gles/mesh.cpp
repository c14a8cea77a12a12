#include "platform/gles/mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace trastes {
namespace {

struct Corner {
  float x, y, z, u, v;
};

// How far a cap's normal leans out from the axis at its rim, in radians of the unit cylinder
// (a flatter cylinder leans less, as its normals are stretched with it: a note's cap ends at
// about 43 degrees).
constexpr float kCapRimLean = 1.5f;

// Adds a quad of four corners in order around its edge, all with `normal`.
void add_quad(MeshData& mesh, const Corner (&corners)[4], const float (&normal)[3]) {
  const auto first = static_cast<std::uint16_t>(mesh.vertices.size());
  for (const Corner& c : corners) {
    mesh.vertices.push_back({{c.x, c.y, c.z}, {normal[0], normal[1], normal[2]}, {c.u, c.v}});
  }
  for (const int i : {0, 1, 2, 0, 2, 3}) {
    mesh.indices.push_back(static_cast<std::uint16_t>(first + i));
  }
}

// Binds the attributes of Vertex to the array buffer bound now.
void describe_vertex() {
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(kPositionAttribute);
  glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(kNormalAttribute);
  glVertexAttribPointer(kNormalAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(kUvAttribute);
  glVertexAttribPointer(kUvAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, uv)));
}

}  // namespace

MeshData unit_box() {
  MeshData mesh;
  // Top and bottom map the texture the same way (u along x, v along y), so a box of no height
  // looks the same whichever of the two is seen; the sides have v = 0 at the top.
  add_quad(mesh, {{0, 0, 1, 0, 0}, {1, 0, 1, 1, 0}, {1, 1, 1, 1, 1}, {0, 1, 1, 0, 1}}, {0, 0, 1});
  mesh.top_index_count = mesh.indices.size();
  add_quad(mesh, {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {1, 1, 0, 1, 1}, {0, 1, 0, 0, 1}}, {0, 0, -1});
  add_quad(mesh, {{0, 0, 1, 0, 0}, {1, 0, 1, 1, 0}, {1, 0, 0, 1, 1}, {0, 0, 0, 0, 1}}, {0, -1, 0});
  add_quad(mesh, {{0, 1, 1, 0, 0}, {1, 1, 1, 1, 0}, {1, 1, 0, 1, 1}, {0, 1, 0, 0, 1}}, {0, 1, 0});
  add_quad(mesh, {{0, 0, 1, 0, 0}, {0, 1, 1, 1, 0}, {0, 1, 0, 1, 1}, {0, 0, 0, 0, 1}}, {-1, 0, 0});
  add_quad(mesh, {{1, 0, 1, 0, 0}, {1, 1, 1, 1, 0}, {1, 1, 0, 1, 1}, {1, 0, 0, 0, 1}}, {1, 0, 0});
  return mesh;
}

MeshData unit_cylinder(int segments) {
  segments = std::clamp(segments, kMinSegments, kMaxSegments);
  MeshData mesh;
  const auto angle = [segments](int i) {
    return 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
  };
  // The caps: a centre and a ring each, the top first. Their normals lean outwards towards the
  // rim, so that a lit cap shades like a low dome, a cut gem, instead of one flat colour.
  const float lean_out = std::sin(kCapRimLean), lean_up = std::cos(kCapRimLean);
  for (const float z : {1.0f, 0.0f}) {
    const float nz = z > 0 ? 1.0f : -1.0f;
    const auto centre = static_cast<std::uint16_t>(mesh.vertices.size());
    mesh.vertices.push_back({{0.5f, 0.5f, z}, {0, 0, nz}, {0.5f, 0.5f}});
    for (int i = 0; i < segments; ++i) {
      const float c = std::cos(angle(i)), s = std::sin(angle(i));
      mesh.vertices.push_back({{0.5f + 0.5f * c, 0.5f + 0.5f * s, z},
                               {c * lean_out, s * lean_out, nz * lean_up},
                               {0.5f + 0.5f * c, 0.5f + 0.5f * s}});
    }
    for (int i = 0; i < segments; ++i) {
      mesh.indices.push_back(centre);
      mesh.indices.push_back(static_cast<std::uint16_t>(centre + 1 + i));
      mesh.indices.push_back(static_cast<std::uint16_t>(centre + 1 + (i + 1) % segments));
    }
    if (z > 0) mesh.top_index_count = mesh.indices.size();
  }
  // The side: a top and a bottom vertex per column, the first column repeated at the end so
  // that the texture's u runs from 0 to 1 around it.
  const auto side = static_cast<std::uint16_t>(mesh.vertices.size());
  for (int i = 0; i <= segments; ++i) {
    const float c = std::cos(angle(i)), s = std::sin(angle(i));
    const float u = static_cast<float>(i) / static_cast<float>(segments);
    mesh.vertices.push_back({{0.5f + 0.5f * c, 0.5f + 0.5f * s, 1}, {c, s, 0}, {u, 0}});
    mesh.vertices.push_back({{0.5f + 0.5f * c, 0.5f + 0.5f * s, 0}, {c, s, 0}, {u, 1}});
  }
  for (int i = 0; i < segments; ++i) {
    const auto top = static_cast<std::uint16_t>(side + 2 * i);
    for (const int k : {0, 1, 3, 0, 3, 2})
      mesh.indices.push_back(static_cast<std::uint16_t>(top + k));
  }
  return mesh;
}

MeshData unit_floor() {
  MeshData mesh;
  add_quad(mesh, {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {1, 1, 1, 1, 1}, {0, 1, 1, 0, 1}}, {0, 0, 1});
  mesh.top_index_count = mesh.indices.size();
  return mesh;
}

MeshData unit_square() {
  MeshData mesh;
  add_quad(mesh, {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {1, 1, 0, 1, 1}, {0, 1, 0, 0, 1}}, {0, 0, 1});
  mesh.top_index_count = mesh.indices.size();
  return mesh;
}

GpuMesh::GpuMesh(const MeshData& data, DrawCallCount& count)
    : count_(&count),
      vertex_count_(data.vertices.size()),
      index_count_(data.indices.size()),
      top_index_count_(data.top_index_count) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(2, buffers_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  describe_vertex();
  glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(2, buffers_);
}

void GpuMesh::draw(std::size_t index_count) const {
  glBindVertexArray(vao_);
  // The range spares the driver a scan of the indices for it.
  glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(vertex_count_ - 1),
                      static_cast<GLsizei>(std::min(index_count, index_count_)), GL_UNSIGNED_SHORT,
                      nullptr);
  ++count_->calls;
}

StreamMesh::StreamMesh(DrawCallCount& count) : count_(&count) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  describe_vertex();
  glBindVertexArray(0);
}

StreamMesh::~StreamMesh() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &buffer_);
}

void StreamMesh::draw(const std::vector<Vertex>& vertices) {
  if (vertices.empty()) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // A fresh store each time: the driver need not wait for the draws that read the last one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  ++count_->calls;
}

}  // namespace trastes
