// Setting a field through the type registry stores a value of the field's shape and refuses
// any other, leaving the field as it was: callers (the runner's `set`) can say so.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "recorder.hpp"

namespace wb::test {
namespace {

// Paint and Song are both assets and differ in kind, so a pointer to a Song fits the general asset
// value but not a field that holds a Paint.
struct Paint : Asset {
  static constexpr std::string_view kAssetKind = "paint";
};
struct Song : Asset {
  [[maybe_unused]] static constexpr std::string_view kAssetKind = "song";
};

// A component that is no Recorder, used as the wrong target for a typed component reference.
class Other : public Component {
  WB_TYPE(Other)
};
const TypeInfo& Other::static_type() {
  static const TypeInfo info = describe<Other>("Other").build();
  return info;
}

// One field for each shape of value the registry handles. The starting values are mostly not the
// defaults of their types, so a refused set that cleared a field would show.
class Shapes : public Component {
  WB_TYPE(Shapes)
 public:
  enum class Mood { calm, angry };
  std::int32_t count = 1;
  bool flag = true;
  std::string label = "a";
  Vec3 where{1, 2, 3};
  Mood mood = Mood::angry;
  ComponentRef<Recorder> recorder;
  std::shared_ptr<const Paint> paint;
  std::vector<std::int32_t> counts{1, 2};
};
// The names given for mood stand in the order of the enumerators, because the field is set by
// index: 0 is calm and 1 is angry.
const TypeInfo& Shapes::static_type() {
  static const TypeInfo info = describe<Shapes>("Shapes")
                                   .field("count", &Shapes::count)
                                   .field("flag", &Shapes::flag)
                                   .field("label", &Shapes::label)
                                   .field("where", &Shapes::where)
                                   .enum_field("mood", &Shapes::mood, {"calm", "angry"})
                                   .field("recorder", &Shapes::recorder)
                                   .field("paint", &Shapes::paint)
                                   .field("counts", &Shapes::counts)
                                   .build();
  return info;
}

// A field of Shapes by its registered name and a value that it must not accept.
struct Refusal {
  const char* field;
  Value value;
};

TEST(Fields, AValueOfAnotherShapeIsRefusedAndTheFieldKept) {
  World world;
  Object& o = world.create_object("o");
  Shapes& shapes = o.add<Shapes>();
  Other& other = o.add<Other>();
  Journal journal;
  Recorder& recorder = add_recorder(world, journal, "r");
  // The reference and the asset are filled before the refusals; left empty, they could not show
  // whether a refused value had wiped them.
  shapes.recorder = ComponentRef<Recorder>(&recorder);
  auto paint = std::make_shared<Paint>();
  shapes.paint = paint;
  world.awaken(o);

  // No conversion is made, not even from the integer 1 to a bool or from one number to a vector.
  // The mood has two names, so 2 and -1 fall just outside its range on either side. The list for
  // counts starts with a valid 4 and fails at its second element, so it has to be refused as a
  // whole: the field must still be {1, 2}, not {4}.
  const std::vector<Refusal> refusals = {
      {"count", Value(std::string("three"))},
      {"flag", Value(std::int64_t{1})},
      {"label", Value(true)},
      {"where", Value(2.0)},
      {"mood", Value(std::int64_t{2})},
      {"mood", Value(std::int64_t{-1})},
      {"recorder", Value(AnyComponentRef{o.ref(), &other})},
      {"paint", Value(AssetPtr(std::make_shared<Song>()))},
      {"counts", Value(ValueList{Value(std::int64_t{4}), Value(std::string("x"))})},
  };
  for (const Refusal& r : refusals) {
    const FieldInfo* field = Shapes::static_type().find_field(r.field);
    // Checked before use, so that a misspelt name in the table ends the test with that name
    // instead of following a null pointer.
    ASSERT_NE(field, nullptr) << r.field;
    EXPECT_FALSE(field->set(shapes, r.value)) << r.field;
  }
  EXPECT_EQ(shapes.count, 1);
  EXPECT_TRUE(shapes.flag);
  EXPECT_EQ(shapes.label, "a");
  EXPECT_EQ(shapes.where, Vec3(1, 2, 3));
  EXPECT_EQ(shapes.mood, Shapes::Mood::angry);
  // Compares with the recorder itself, so a reference that was cleared or turned to the other
  // component would fail.
  EXPECT_EQ(shapes.recorder.get(), &recorder);
  EXPECT_EQ(shapes.paint, paint);
  EXPECT_EQ(shapes.counts, (std::vector<std::int32_t>{1, 2}));
}

TEST(Fields, AValueOfTheFieldsShapeIsStored) {
  World world;
  Object& o = world.create_object("o");
  Shapes& shapes = o.add<Shapes>();
  world.awaken(o);
  const TypeInfo& type = Shapes::static_type();
  // Integers travel as 64 bits while the field has 32; 7 fits and is stored.
  EXPECT_TRUE(type.find_field("count")->set(shapes, Value(std::int64_t{7})));
  EXPECT_TRUE(type.find_field("mood")->set(shapes, Value(std::int64_t{0})));
  EXPECT_TRUE(type.find_field("paint")->set(shapes, Value(AssetPtr())));  // none is any kind
  // An empty value is accepted for a reference and means that it points to nothing, as the null
  // asset does for paint.
  EXPECT_TRUE(type.find_field("recorder")->set(shapes, Value(std::monostate{})));
  EXPECT_EQ(shapes.count, 7);
  EXPECT_EQ(shapes.mood, Shapes::Mood::calm);
  EXPECT_EQ(shapes.paint, nullptr);
}

}  // namespace
}  // namespace wb::test
