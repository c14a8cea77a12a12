/*
 * Compares an index of footprints, kept in sorted order, with a plain test of every piece. A
 * runtime creates and removes the pieces, the index takes them in from the runtime's instance
 * list, and each query's answer must equal the set that scanning that list gives. Tests change
 * pieces directly, then refresh before they query, except where a piece is judged live instead.
 */
#include "engine/sorted_footprints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string_view>
#include <vector>

#include "engine/runtime.h"
#include "tests/support/test_context.h"

namespace trastes {
namespace {

using testing::TestContext;

class Piece final : public Object {
 public:
  static constexpr TypeId kType = 0;
  static constexpr std::string_view kName = "Piece";
};

// Pieces made by a runtime (which gives them their ids and removes them), and the index over
// them checked against testing every piece.
class SortedFootprintsTest : public ::testing::Test {
 protected:
  SortedFootprintsTest() { t.rt.add<Piece>(); }
  Object& piece(double x, double y, Footprint footprint = centred_square(10)) {
    Object& p = t.rt.create<Piece>(x, y);
    p.footprint = footprint;
    return p;
  }
  void refresh() { index.refresh(t.rt.instances(Piece::kType)); }
  std::vector<const Object*> found(const Box& box) const {
    std::vector<const Object*> list;
    index.for_each_overlapping(box, [&](const Object& o) { list.push_back(&o); });
    // Sorted by address, so the order in which the index visits pieces does not matter. A piece
    // visited twice still fails the comparison, as its list is longer.
    std::sort(list.begin(), list.end());
    return list;
  }
  std::vector<const Object*> expected(const Box& box) const {
    std::vector<const Object*> list;
    for (const Object* o : t.rt.instances(Piece::kType)) {
      if (!o->removed() && o->footprint && overlaps(box, world_box(*o))) list.push_back(o);
    }
    std::sort(list.begin(), list.end());
    return list;
  }

  // No test starts this screen or runs a frame, so removed pieces are never swept: they stay in
  // the instance list, and both the index and expected() have to pass over them.
  TestContext t{{{"one", [](Context&) {}}}};
  SortedFootprints index;
};

TEST_F(SortedFootprintsTest, FindsWhatTestingEveryPieceFindsAsPiecesMoveComeAndGo) {
  std::mt19937 random(7);
  const auto any = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  for (int i = 0; i < 60; ++i) piece(any(0, 400), any(-3000, 800));
  for (int round = 0; round < 300; ++round) {
    // Mostly the whole set drifts down the plane together, as the notes do; now and then the
    // pieces overtake one another, jump, flip, change or lose their footprint, or are removed.
    const double drift = any(0, 30);
    for (Object* o : t.rt.instances(Piece::kType)) {
      o->y += drift;
      const double roll = any(0, 1);
      if (roll < 0.05) o->y = any(-3000, 800);
      // The ranges nest. A roll of 0.985 flips the piece and gives it a new footprint, even if it
      // had lost its own; 0.995 does the same and then takes the footprint away.
      if (roll > 0.97) o->x_scale = -o->x_scale;
      if (roll > 0.98) o->footprint = Footprint{0, -5, any(1, 80), any(1, 400)};
      if (roll > 0.99) o->footprint.reset();
      // Wraps a piece that drifted off the bottom back to the top, within reach of the queries:
      // 910 becomes -3090.
      if (o->y > 900) o->y -= 4000;
    }
    // The list starts at 60 pieces and never shrinks, so an index up to 39 is valid. Indices
    // repeat, as 0 does in round 280, so a piece already removed can be removed again.
    if (round % 7 == 0) t.rt.remove(*t.rt.instances(Piece::kType)[round % 40]);
    if (round % 5 == 0) piece(any(0, 400), any(-3000, 800));
    // In the other rounds the index may still hold removed pieces when it is queried, and must not
    // report them.
    if (round % 50 == 0) index.forget_removed();
    refresh();
    for (int q = 0; q < 10; ++q) {
      const double left = any(-50, 450), top = any(-3100, 900);
      const Box box{left, top, left + any(1, 200), top + any(1, 1500)};
      ASSERT_EQ(found(box), expected(box)) << "round " << round << ", query " << q;
    }
  }
}

TEST_F(SortedFootprintsTest, MovingAndRefreshingMovesEachLivePieceOnceAndFindsItWhereItGoes) {
  std::mt19937 random(11);
  const auto any = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  const auto new_piece = [&] { piece(any(0, 400), any(-3000, 800)).vertical_speed = any(-40, 40); };
  for (int i = 0; i < 40; ++i) new_piece();
  for (int round = 0; round < 100; ++round) {
    // Newcomers, not yet taken in, and removed pieces, not to be moved, in every round.
    if (round % 3 == 0) new_piece();
    if (round % 4 == 0) t.rt.remove(*t.rt.instances(Piece::kType)[round % 30]);
    std::vector<double> should_be;
    for (const Object* o : t.rt.instances(Piece::kType)) {
      // Worked out before the call, which changes y. A piece at 100 with speed -40 should end at
      // 60, or stay at 100 if removed.
      should_be.push_back(o->removed() ? o->y : o->y + o->vertical_speed);
    }
    index.move_and_refresh(t.rt.instances(Piece::kType));
    std::vector<double> are;
    for (const Object* o : t.rt.instances(Piece::kType)) are.push_back(o->y);
    ASSERT_EQ(are, should_be) << "round " << round;
    for (int q = 0; q < 10; ++q) {
      const double left = any(-50, 450), top = any(-3100, 900);
      const Box box{left, top, left + any(1, 200), top + any(1, 1500)};
      ASSERT_EQ(found(box), expected(box)) << "round " << round << ", query " << q;
    }
    for (Object* o : t.rt.instances(Piece::kType)) {
      // Turns a piece back once it leaves the queried range, so its next move undoes the last one.
      if (o->y > 900 || o->y < -3100) o->vertical_speed = -o->vertical_speed;
    }
    if (round % 10 == 0) index.forget_removed();
  }
}

TEST_F(SortedFootprintsTest, AShuffledSetIsSortedAgain) {
  std::mt19937 random(3);
  std::vector<Object*> pieces;
  for (int i = 0; i < 200; ++i) pieces.push_back(&piece(i, i * 10.0));
  // Gives the index a sorted order first, for the shuffle to upset.
  refresh();
  // Every piece changes place with another: far more moves than an insertion sort is allowed.
  std::vector<double> ys;
  for (Object* p : pieces) ys.push_back(p->y);
  std::shuffle(ys.begin(), ys.end(), random);
  for (std::size_t i = 0; i < pieces.size(); ++i) pieces[i]->y = ys[i];
  refresh();
  // Each box is 50 high and the step is 35, so neighbouring boxes overlap and no height is
  // skipped. Every piece's x lies within the box, so height alone decides.
  for (double top = -20; top < 2000; top += 35) {
    const Box box{-10, top, 300, top + 50};
    ASSERT_EQ(found(box), expected(box)) << "at " << top;
  }
}

TEST_F(SortedFootprintsTest, PiecesWithoutAPlaceToSortByAreNeverFound) {
  // NaN compares false with every number, so this piece would break the ordering if it were sorted
  // among the others.
  Object& nowhere = piece(0, std::numeric_limits<double>::quiet_NaN());
  Object& bare = piece(0, 0);
  bare.footprint.reset();
  Object& tall = piece(0, 0, Footprint{-5, -12, 5, 1e9});
  refresh();
  const Box everything{-1e12, -1e12, 1e12, 1e12};
  EXPECT_EQ(found(everything), std::vector<const Object*>{&tall});
  // Once they have a place again, the next refresh takes them in.
  nowhere.y = 0;
  bare.footprint = centred_square(10);
  refresh();
  EXPECT_EQ(found(everything), expected(everything));
  // The count guards against both lists agreeing while missing the same piece.
  EXPECT_EQ(found(everything).size(), 3u);
}

TEST_F(SortedFootprintsTest, APieceJudgedLiveIsFoundWhereItIsNotWhereItWas) {
  Object& a = piece(0, 0);
  Object& b = piece(0, 1000);
  refresh();
  a.y = 1000;
  // The index last saw this piece at 0. Without a refresh, this call is what makes the queries
  // below use its present place.
  index.judge_live(a);
  EXPECT_EQ(found({-10, 990, 10, 1010}), expected({-10, 990, 10, 1010}));
  EXPECT_EQ(found({-10, -10, 10, 10}), std::vector<const Object*>{});
  t.rt.remove(b);
  // Dropping b must not lose a, which is still judged live, since no refresh comes between.
  index.forget_removed();
  EXPECT_EQ(found({-10, 990, 10, 1010}), std::vector<const Object*>{&a});
}

}  // namespace
}  // namespace trastes
