#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

namespace trastes {

/// One vertex of a mesh: position, normal and texture coordinates.
struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
};

/// Vertex attribute locations of Vertex, as the shader declares them.
inline constexpr GLuint kPositionAttribute = 0;
inline constexpr GLuint kNormalAttribute = 1;
inline constexpr GLuint kUvAttribute = 2;

/// A triangle mesh in memory.
struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint16_t> indices;
  /// How many leading indices draw the mesh's top (its +z face or cap).
  std::size_t top_index_count = 0;
};

/// Fewest and most segments a cylinder is built with.
inline constexpr int kMinSegments = 3;
inline constexpr int kMaxSegments = 1024;

/// The box [0,1]³; its top face (+z) comes first. Every face maps the whole texture.
MeshData unit_box();
/// The closed cylinder inside [0,1]³ with its axis along z; its top cap comes first. The texture
/// wraps once around the side (v = 0 at the top) and maps onto each cap. The caps' normals lean
/// outwards towards their rims, as a low dome's would.
MeshData unit_cylinder(int segments);
/// The quad (0,0,0)–(1,0,0)–(1,1,1)–(0,1,1): z rises with y. Its normal is (0,0,1): the renderer
/// supplies the quad's real normal through the normal matrix.
MeshData unit_floor();
/// The square [0,1]² in the plane z = 0, normal +z, uv equal to x and y.
MeshData unit_square();

/// The GL draw calls made by the meshes that share it, as their renderer counts them.
struct DrawCallCount {
  int calls = 0;
};

/// A mesh in GL buffers, drawn with its own vertex array object.
class GpuMesh {
 public:
  /// Uploads `data`; needs a current GL context. Each draw counts one call in `count`, which
  /// must outlive the mesh.
  GpuMesh(const MeshData& data, DrawCallCount& count);
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  /// Draws the first `index_count` indices as triangles.
  void draw(std::size_t index_count) const;
  /// Draws the whole mesh.
  void draw() const { draw(index_count_); }
  /// Draws only the top face or cap.
  void draw_top() const { draw(top_index_count_); }

 private:
  DrawCallCount* count_;
  GLuint vao_ = 0;
  GLuint buffers_[2] = {0, 0};
  std::size_t vertex_count_ = 0;
  std::size_t index_count_ = 0;
  std::size_t top_index_count_ = 0;
};

/// Triangles whose vertices change at every draw (text).
class StreamMesh {
 public:
  /// Makes the buffers; needs a current GL context. Each draw counts one call in `count`, which
  /// must outlive the mesh.
  explicit StreamMesh(DrawCallCount& count);
  ~StreamMesh();
  StreamMesh(const StreamMesh&) = delete;
  StreamMesh& operator=(const StreamMesh&) = delete;

  /// Uploads `vertices` (three per triangle) and draws them.
  void draw(const std::vector<Vertex>& vertices);

 private:
  DrawCallCount* count_;
  GLuint vao_ = 0;
  GLuint buffer_ = 0;
};

}  // namespace trastes
