// Field writing: what a field codec writes reads back through the same codec as the same value,
// in the form a scene file would hold it (shortest floats, names for enumerations, paths for
// references, null where JSON has no value).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace engine {
// Only the values 0 and 1 have names here, which leaves 7 free as the nameless value tried below.
enum class Shade { Light, Dark };
template <>
struct EnumNames<Shade> {
  static const std::vector<std::pair<std::string, Shade>>& Values() {
    static const std::vector<std::pair<std::string, Shade>> v = {{"Light", Shade::Light}, {"Dark", Shade::Dark}};
    return v;
  }
};
}  // namespace engine

namespace {

using namespace engine;

// The exact text the codec produces, starting from an empty string.
template <class T>
std::string Written(const T& v) {
  std::string out;
  FieldCodec<T>::Write(v, out);
  return out;
}

// Text that is not valid JSON throws from the parse, before the codec sees it.
template <class T>
T ReadBack(const std::string& text) {
  LoadContext ctx;
  T v{};
  FieldCodec<T>::Read(v, nlohmann::json::parse(text), ctx);
  return v;
}

// Checks the exact text first, then that this text gives back an equal value. T therefore needs
// ==, and NaN cannot go through here because it never equals itself; the values written as null
// are checked with Written alone.
template <class T>
void ExpectRoundTrip(const T& v, const std::string& text) {
  EXPECT_EQ(Written(v), text);
  EXPECT_EQ(ReadBack<T>(text), v) << text;
}

TEST(FieldWriter, ValuesAreWrittenAsSceneFilesWriteThemAndReadBackTheSame) {
  ExpectRoundTrip(true, "true");
  ExpectRoundTrip(-42, "-42");
  // Beyond what a double holds exactly, so a detour through floating point would change the
  // digits.
  ExpectRoundTrip(std::numeric_limits<std::uint64_t>::max(), "18446744073709551615");
  ExpectRoundTrip(0.1f, "0.1");
  ExpectRoundTrip(2.0f, "2");
  ExpectRoundTrip(40.0f, "40");
  ExpectRoundTrip(-1500.0, "-1500");
  // The nearest float to 0.30000001 is also the nearest to 0.3, so the shorter text already reads
  // back as the same value.
  ExpectRoundTrip(-0.30000001f, "-0.3");
  ExpectRoundTrip(1e-7f, "1e-07");
  ExpectRoundTrip(3.4028235e38f, "3.4028235e+38");
  ExpectRoundTrip(1.0f / 3.0f, "0.33333334");
  // Floats and doubles are each shortened at their own width: 0.1f widened to a double first would
  // come out as 0.10000000149011612.
  ExpectRoundTrip(0.1, "0.1");
  ExpectRoundTrip(1.0 / 3.0, "0.3333333333333333");
  ExpectRoundTrip(std::string("say \"hi\"\n\\ \x01 caf\xc3\xa9"), R"("say \"hi\"\n\\ \u0001 café")");
  ExpectRoundTrip(Vector3{1.5f, -2, 0.25f}, "[1.5,-2,0.25]");
  ExpectRoundTrip(Vector2{0, 1e10f}, "[0,1e+10]");
  ExpectRoundTrip(Quaternion{0.5f, -0.5f, 0.5f, 0.5f}, "[0.5,-0.5,0.5,0.5]");
  EXPECT_EQ(Written(Quaternion{0, 0.70710677f, 0, 0.70710677f}), "[0,0.70710677,0,0.70710677]");
  ExpectRoundTrip(Color{1, 0.5f, 0, 0.25f}, "[1,0.5,0,0.25]");
  // 0x80000100 is 2147483648 + 256; with the top bit set, a signed write would come out negative.
  ExpectRoundTrip(LayerMask(0x80000100u), "2147483904");
  ExpectRoundTrip(Shade::Dark, "\"Dark\"");
  ExpectRoundTrip(std::vector<float>{1, 2.5f}, "[1,2.5]");
  ExpectRoundTrip(std::vector<std::string>{}, "[]");
  // JSON has no NaN or infinity: a value a scene file cannot hold is null.
  EXPECT_EQ(Written(std::numeric_limits<float>::quiet_NaN()), "null");
  EXPECT_EQ(Written(-std::numeric_limits<double>::infinity()), "null");
  // A value missing from EnumNames falls back to its bare number, without quotes.
  EXPECT_EQ(Written(static_cast<Shade>(7)), "7");
}

TEST(FieldWriter, AReferenceIsWrittenAsItsTargetsPathAndNullOnceTheTargetIsGone) {
  EngineOptions o;
  o.echoLog = false;
  Engine e(o);
  GameObject& player = e.scenes().Active().CreateObject("Player");
  GameObject& body = e.scenes().Active().CreateObject("Body \"1\"");
  body.transform().SetParent(&player.transform());
  Ref<GameObject> ref;
  ref.Reset(&body);
  EXPECT_EQ(Written(ref), R"("Player/Body \"1\"")");
  Ref<GameObject> none;
  EXPECT_EQ(Written(none), "null");
  engine::Destroy(&body);
  // Destroy only takes effect when a frame ends, so the reference turns null after this call and
  // not before it.
  e.RunFrame(1.0 / 60);
  EXPECT_EQ(Written(ref), "null");
}

}  // namespace
