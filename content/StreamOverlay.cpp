/*
 * Builds the mock live-stream layer over a level: a like counter with rising hearts, bursts of
 * hearts and laughing faces, and viewers' comments. The viewers, message ids and pictures are read
 * once per process into static data, which owns the pictures; the widgets and particle systems
 * hold plain pointers into it. BuildStreamOverlay assembles the objects for one scene under an
 * inactive root, fills the component's fields, connects it to the level's events and activates the
 * root last. Message texts are looked up anew for each overlay, whereas the ids behind them stay
 * as first loaded.
 */
#include "content/StreamOverlay.h"

#include "content/GameplayScene.h"

#include <cstdio>

#include "content/Assets.h"
#include "content/CanvasOrder.h"
#include "content/CanvasParticles.h"
#include "content/GameplayScene.h"
#include "content/Texts.h"
#include "content/UiKit.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/render/ImageFile.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "game/levels/LevelManager.h"
#include "game/overlay/Comment.h"
#include "game/overlay/TikTokUIGestion.h"
#include "game/shared/JsonAsset.h"

namespace content {

using engine::GameObject;
using namespace ui;

namespace {


// Pictures are named relative to the assets folder and must stay inside it.
std::unique_ptr<engine::Image2D> LoadPicture(const JsonReader& field) {
  const std::string relative = field.String();
  // Refuses an empty path, a leading slash and two dots in a row anywhere, so a file named
  // "a..b.png" is turned down as well.
  if (relative.empty() || relative.front() == '/' || relative.find("..") != std::string::npos) {
    field.Fail("a picture path inside the assets folder");
  }
  std::string why;
  std::unique_ptr<engine::Image2D> image = engine::LoadImage2D(AssetPath(relative), &why);
  // A picture that does not load becomes an AssetError naming the file, the field and the reason,
  // the type that StreamOverlayData::Load catches.
  if (!image) throw AssetError(field.file() + ": " + field.path() + ": " + why);
  return image;
}

// Reads one list of messages in file order; a missing key is no error and gives an empty list.
std::vector<StreamOverlayData::Message> Messages(const JsonReader& root, const std::string& key) {
  std::vector<StreamOverlayData::Message> out;
  if (!root.Has(key)) return out;
  const JsonReader list = root.Field(key);
  for (size_t i = 0; i < list.Size(); ++i) {
    const JsonReader entry = list.Element(i);
    // Words written straight into the file would show in English to every player.
    if (!entry.value().is_object()) entry.Fail(R"({"text": a row of texts.csv, "says": its English})");
    StreamOverlayData::Message m;
    m.text = entry.Field("text").Int(1, StreamOverlayData::kMaxTextId);
    // Optional and kept beside the id; Shown builds the displayed text from the id alone.
    if (entry.Has("says")) m.says = entry.Field("says").String();
    out.push_back(std::move(m));
  }
  return out;
}

// Loads at the first call and reports a problem once on stderr; whatever could be read is still
// used. The data must stay static, because images, sprites and particle textures point at the
// pictures it owns.
const StreamOverlayData& OverlayData() {
  static const StreamOverlayData data = [] {
    std::string error;
    StreamOverlayData d = StreamOverlayData::Load("overlay.json", &error);
    if (!error.empty()) std::fprintf(stderr, "stream overlay: %s\n", error.c_str());
    return d;
  }();
  return data;
}

void BuildLikeCounter(TikTokUIGestion& overlay, engine::Transform* root, const StreamOverlayData& data) {
  GameObject* likes = Box("Likes", root, {1.0f, 0.5f}, {-100.0f, 260.0f}, {180.0f, 240.0f});
  GameObject* heartBox = Box("Heart", likes->transform(), {0.5f, 1.0f}, {0.0f, -70.0f}, {130.0f, 130.0f});
  engine::Image* heart = Fill(heartBox, glm::vec4(0.92f, 0.92f, 0.95f, 1.0f));
  heart->SetSprite(data.heart.get());
  heart->SetRaycastTarget(false);
  overlay.heart = heart;
  overlay.likeText = ShadowLabel(Box("Count", likes->transform(), {0.5f, 0.0f}, {0.0f, 45.0f}, {260.0f, 80.0f}),
                                 "30", 54.0f);

  // Small hearts that rise from the icon and fade.
  GameObject* streamObject = Box("HeartStream", heartBox->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f});
  engine::ParticleSystem* stream = CanvasParticles::AddTo(streamObject);
  stream->duration = 2.0f;
  // At 14 hearts a second, each living 1.8 s, about 25 are in the air at a time.
  stream->emissionRate = 14.0f;
  stream->startLifetime = 1.8f;
  stream->startSpeed = 140.0f;
  stream->startSize = 64.0f;
  stream->endSizeFactor = 0.6f;
  stream->gravityModifier = -40.0f;  // canvas units: hearts float up
  stream->startColor = {1.0f, 0.25f, 0.4f, 1.0f};
  stream->endColor = {1.0f, 0.5f, 0.7f, 0.0f};
  stream->texture = data.heart.get();
  overlay.heartStream = stream;
}

// Both effects have an emission rate of 0, so their particles come from the bursts alone. The big
// heart is a single particle with no speed: it grows in place from 260 to 676 units (260 x 2.6)
// while it fades.
void BuildBursts(TikTokUIGestion& overlay, engine::Transform* root, const StreamOverlayData& data) {
  GameObject* bigObject = Box("BigHeart", root, {0.5f, 0.5f}, {0.0f, 150.0f}, {10.0f, 10.0f});
  engine::ParticleSystem* big = CanvasParticles::AddTo(bigObject);
  big->emissionRate = 0.0f;
  big->bursts = {{0.0f, 1}};
  big->startLifetime = 1.4f;
  big->startSpeed = 0.0f;
  big->startSize = 260.0f;
  big->endSizeFactor = 2.6f;
  big->startColor = {1.0f, 0.15f, 0.3f, 0.95f};
  big->endColor = {1.0f, 0.3f, 0.5f, 0.0f};
  big->texture = data.heart.get();
  overlay.bigHeart = big;

  GameObject* laughObject = Box("Laugh", root, {0.5f, 0.5f}, {0.0f, 100.0f}, {10.0f, 10.0f});
  engine::ParticleSystem* laugh = CanvasParticles::AddTo(laughObject);
  laugh->emissionRate = 0.0f;
  // Two waves, 22 faces in all. The duration of 0.5 s set below has to reach past the second wave
  // at 0.35 s.
  laugh->bursts = {{0.0f, 14}, {0.35f, 8}};
  laugh->duration = 0.5f;
  laugh->startLifetime = 1.8f;
  laugh->startSpeed = 620.0f;
  laugh->startSize = 120.0f;
  laugh->endSizeFactor = 0.8f;
  laugh->gravityModifier = 60.0f;  // canvas units: the faces fall back
  laugh->startColor = glm::vec4(1.0f);
  laugh->endColor = {1.0f, 1.0f, 1.0f, 0.0f};
  laugh->texture = data.laugh.get();
  overlay.laughParticles = laugh;
}

// One comment: a translucent band with the viewer's picture, name and message.
const engine::ObjectTemplate& CommentTemplate() {
  static const engine::ObjectTemplate t = [] {
    engine::ObjectTemplate c;
    c.name = "Comment";
    // The root needs a RectTransform from the start, since the build step sets its size through
    // it.
    c.makeRoot = [](const std::string& n, engine::Transform* parent) {
      return GameObject::CreateWith<engine::RectTransform>(n, parent);
    };
    // Name and message start empty and the picture is plain white; the Comment component keeps
    // pointers to the three so that they can be filled in for each comment.
    c.build = [](GameObject& root) {
      Rect(&root)->SetSizeDelta({680.0f, 120.0f});
      Fill(&root, {0.0f, 0.0f, 0.0f, 0.28f})->SetRaycastTarget(false);
      auto* comment = root.AddComponent<Comment>();
      engine::Image* picture = Fill(Box("Picture", root.transform(), {0.0f, 0.5f}, {62.0f, 0.0f}, {96.0f, 96.0f}),
                                    glm::vec4(1.0f));
      picture->SetRaycastTarget(false);
      comment->profilPic = picture;
      comment->nameText = Label(Box("Name", root.transform(), {0.0f, 1.0f}, {380.0f, -30.0f}, {540.0f, 44.0f}), "",
                                32.0f, {1.0f, 0.86f, 0.45f, 1.0f});
      comment->nameText->SetAlignment(engine::TextAnchor::MiddleLeft);
      comment->contentText = Label(Box("Message", root.transform(), {0.0f, 0.0f}, {380.0f, 40.0f}, {540.0f, 60.0f}),
                                   "", 40.0f);
      comment->contentText->SetAlignment(engine::TextAnchor::MiddleLeft);
    };
    return c;
  }();
  return t;
}

}  // namespace

// Reads the overlay's data and returns what it could get rather than failing as a whole. The error
// text is optional; when given, it is cleared first and then collects the reasons, joined by "; ".
StreamOverlayData StreamOverlayData::Load(const std::string& assetsRelative, std::string* error) {
  StreamOverlayData d;
  if (error) error->clear();
  try {
    const std::string path = AssetPath(assetsRelative);
    const nlohmann::json doc = JsonReader::ParseFile(path);
    const JsonReader root(doc, path);
    if (!root.value().is_object()) root.Fail("an object");
    if (root.Has("viewers")) {
      const JsonReader viewers = root.Field("viewers");
      for (size_t i = 0; i < viewers.Size(); ++i) {
        const JsonReader v = viewers.Element(i);
        const std::string name = v.Field("name").String();
        // Loaded before either list grows: if the picture fails, neither list gets an entry, so
        // names and pictures keep the same length and matching indices.
        std::unique_ptr<engine::Image2D> picture = LoadPicture(v.Field("picture"));
        d.names.push_back(name);
        d.pictures.push_back(std::move(picture));
      }
    }
    d.talk = Messages(root, "talk");
    d.perfect = Messages(root, "perfect");
    d.bad = Messages(root, "bad");
  } catch (const AssetError& e) {
    // Reading stops at the first bad entry and keeps what came before. If the third viewer is
    // wrong, two viewers remain and the three message lists stay empty; if an entry of "perfect"
    // is wrong, "talk" is kept.
    if (error) *error = e.what();
  }
  // The two icons do not depend on the JSON file, so they are loaded even after an error above.
  // One that fails leaves its pointer null and adds its reason.
  std::string why;
  d.heart = engine::LoadImage2D(AssetPath("overlay/heart.png"), &why);
  if (!d.heart && error) *error += (error->empty() ? "" : "; ") + why;
  d.laugh = engine::LoadImage2D(AssetPath("overlay/laugh.png"), &why);
  if (!d.laugh && error) *error += (error->empty() ? "" : "; ") + why;
  return d;
}

// Looks up each id in the text table at the time of the call, so the strings returned do not
// follow a later change of language.
std::vector<std::string> StreamOverlayData::Shown(const std::vector<Message>& messages) {
  std::vector<std::string> out;
  out.reserve(messages.size());
  for (const Message& m : messages) out.push_back(Tx(m.text));
  return out;
}

TikTokUIGestion* BuildStreamOverlay(Tarnkit::LevelManager& manager) {
  const StreamOverlayData& data = OverlayData();
  GameObject* canvasObject = GameObject::CreateWith<engine::RectTransform>("StreamCanvas");
  canvasObject->AddComponent<engine::Canvas>()->SetSortingOrder(CanvasOrder::kStream);
  GameObject* root = Stretch("StreamOverlay", canvasObject->transform());
  root->SetActive(false);  // every field first, then its creation step

  auto* overlay = root->AddComponent<TikTokUIGestion>();
  overlay->gameSettings = &GameSettingsInUse();  // the scene's switches (--game-settings)
  overlay->playCommentAndLikeOnVictory = true;
  overlay->likesWithMetricPrefix = true;
  BuildLikeCounter(*overlay, root->transform(), data);
  BuildBursts(*overlay, root->transform(), data);
  // New comments appear here, under the windows' panels and above the banner; older ones
  // move down one band each time and leave the screen at the bottom.
  GameObject* place = Box("CommentSpawn", root->transform(), {0.0f, 0.0f}, {380.0f, 480.0f}, {680.0f, 120.0f});
  overlay->spawnPlace = place->transform();
  overlay->prefabComment = &CommentTemplate();
  overlay->profilNames = data.names;
  // Same order as the names, so one index picks a viewer's name and picture. The sprites point at
  // pictures owned by the static data.
  for (const auto& p : data.pictures) overlay->profilPics.push_back(engine::Sprite{p.get(), {}});
  // Each scene takes the words afresh: a change of language shows from the next level on.
  overlay->messageContentTalk = StreamOverlayData::Shown(data.talk);
  overlay->messageContentPerfect = StreamOverlayData::Shown(data.perfect);
  overlay->messageContentBad = StreamOverlayData::Shown(data.bad);

  // Connected while the root is still inactive, so the overlay is already listening when it wakes.
  overlay->Listen(&manager, manager.gameStarted, manager.levelEnded);
  // The level's own binding for a lost level: the viewers laugh.
  const engine::Ref<TikTokUIGestion> ref(overlay);
  // The handler keeps a Ref instead of the raw pointer and asks it at every call: nothing happens
  // if the overlay is gone or the level was won.
  manager.levelEnded.Add(overlay, [ref](bool won) {
    if (TikTokUIGestion* o = ref.get(); o && !won) o->SpawnComments(TikTokUIGestion::CommentType::Bad);
  });
  // Has to stay last: activation runs the overlay's creation step, which needs the fields set
  // above.
  root->SetActive(true);
  return overlay;
}

}  // namespace content
