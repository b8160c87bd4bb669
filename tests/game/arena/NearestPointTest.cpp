// The grid look-up must answer exactly as the plain scan in list order does: the same tile
// is snapped to, so play does not change.
#include "game/arena/NearestPoint.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

int ScanNearest(const std::vector<glm::vec3>& points, glm::vec3 place) {
  int nearest = 0;
  float best = glm::distance(points[0], place);
  for (size_t i = 0; i < points.size(); ++i) {
    const float d = glm::distance(points[i], place);
    if (d < best) {
      nearest = static_cast<int>(i);
      best = d;
    }
  }
  return nearest;
}

struct Case {
  const char* name;
  int points;
  float spread;  // points on a grid of this many steps of 2.5 (ties everywhere) ...
  bool jitter;   // ... or moved off it a little
  float queryFar;  // queries up to this far beyond the points
};

TEST(NearestPointTest, AnswersAsTheScanInListOrder) {
  const Case cases[] = {
      {"few", 5, 4, false, 0},
      {"grid with ties", 400, 20, false, 0},
      {"grid with duplicates", 600, 10, false, 3},
      {"jittered", 500, 30, true, 5},
      {"queries far outside", 300, 20, true, 400},
      {"large coordinates", 200, 4000, true, 10},
  };
  std::mt19937 random(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::uniform_int_distribution<int> cell(0, static_cast<int>(c.spread));
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
    std::uniform_real_distribution<float> far(-c.queryFar, c.spread * 2.5f + c.queryFar);
    NearestPoint index(5.0f);
    std::vector<glm::vec3> points;
    auto make = [&] {
      glm::vec3 p(cell(random) * 2.5f, 0.0f, cell(random) * 2.5f);
      if (c.jitter) p += glm::vec3(jitter(random), jitter(random) * 0.1f, jitter(random));
      return p;
    };
    for (int i = 0; i < c.points; ++i) {
      // Points keep coming between questions, as captures do within a frame.
      points.push_back(make());
      index.Add(points.back());
      if (i % 3 == 0) {
        const glm::vec3 q = i % 2 ? make() : glm::vec3(far(random), 0.0f, far(random));
        ASSERT_EQ(index.Nearest(q), ScanNearest(points, q)) << "after " << points.size() << " points";
      }
    }
  }
}

// As a group asks: every point filed anew (its tiles moved), then a few questions, some
// answered by the scan, the rest by the grid.
TEST(NearestPointTest, AnswersAsTheScanWhenFiledAnewBetweenQuestions) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> at(-40.0f, 40.0f);
  NearestPoint index(5.0f);
  std::vector<glm::vec3> points;
  for (int frame = 0; frame < 60; ++frame) {
    index.Clear();
    const glm::vec3 shift(at(random), 0.0f, at(random));
    for (size_t i = 0; i < points.size(); ++i) index.Add(points[i] += shift * 0.01f);
    for (int question = 0; question < frame % 4; ++question) {
      const glm::vec3 q(at(random), 0.0f, at(random));
      ASSERT_EQ(index.Nearest(q), ScanNearest(points, q)) << "frame " << frame << ", question " << question;
      points.push_back(q + glm::vec3(2.5f, 0.0f, 0.0f));  // the captured tile joins
      index.Add(points.back());
    }
    for (int i = 0; i < 20; ++i) points.push_back({std::round(at(random)) * 2.5f, 0.0f, std::round(at(random)) * 2.5f});
  }
}

TEST(NearestPointTest, KeepsTheScanRulesForPointsOffTheMap) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  NearestPoint index(5.0f);
  EXPECT_EQ(index.Nearest({0, 0, 0}), -1);
  std::vector<glm::vec3> points;
  for (int i = 0; i < 40; ++i) points.push_back({i * 2.5f, 0.0f, 0.0f});
  points[3] = {nan, 0, 0};
  points[7] = {inf, 0, 0};
  for (const glm::vec3& p : points) index.Add(p);
  for (const glm::vec3 q : {glm::vec3(7.4f, 0, 0), glm::vec3(17.6f, 0, 1), glm::vec3(nan, 0, 0), glm::vec3(inf, 0, 0)}) {
    EXPECT_EQ(index.Nearest(q), ScanNearest(points, q));
  }
  // A first point off the map wins every time in the scan: nothing is strictly nearer.
  NearestPoint first(5.0f);
  points[0] = {nan, 0, 0};
  for (const glm::vec3& p : points) first.Add(p);
  EXPECT_EQ(first.Nearest({10, 0, 0}), 0);
}

}  // namespace
