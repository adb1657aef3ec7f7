// The desktop window display on SDL's offscreen video driver (a real GL context, no
// display server), and the translation of SDL's events into the engine's.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/input.h"
#include "platform/input/desktop_gestures.h"
#include "platform/input/input_events.h"
#include "platform/input/sdl/sdl_event_translator.h"
#include "scene_render_fixture.h"

namespace gp::testing {
namespace {

// Keeps every call in order and not just the latest state, so a notification delivered twice shows
// up as an extra entry.
class FocusRecorder : public Component {
  GP_COMPONENT(FocusRecorder)
 public:
  std::vector<bool> focus;
  std::vector<bool> pause;
  void OnApplicationFocus(bool f) override { focus.push_back(f); }
  void OnApplicationPause(bool p) override { pause.push_back(p); }
};

// Hands SDL events made by hand straight to the translator, with no window and no SDL event queue.
// What comes out is read from the InputQueue, from DesktopGestures or, after a step, from the
// InputService.
class EventTranslation : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A 100 x 200 window drawn at twice its size (a high-DPI screen).
    translator_.SetSizes(100, 200, 200, 400);
  }
  void Send(const SDL_Event& event) { translator_.Handle(event, engine(), queue()); }
  InputQueue& queue() { return engine().Service<InputQueue>(); }
  // SDL gives the mouse events it makes up from touches the id SDL_TOUCH_MOUSEID; passing it as
  // `which` builds such a copy, while 0 stands for an ordinary mouse.
  static SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                               Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  // SDL gives finger positions as fractions of the window, 0 to 1 from the top left, whereas mouse
  // positions are in window units.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }

  SdlEventTranslator translator_;
};

TEST_F(EventTranslation, MouseButtonsAndMovesBecomePointerEventsInPixelsFromTheBottom) {
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 50;
  move.motion.y = 0;
  Send(move);
  Send(MouseButton(SDL_MOUSEBUTTONUP, 100, 200));
  // This press and the next must leave nothing in the pointer queue. A finger's own events arrive
  // separately, so taking the copy too would count one touch twice.
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT));  // not the primary
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT,
                   SDL_TOUCH_MOUSEID));  // a touch copy
  const auto events = queue().TakePointerEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, PointerEvent::Kind::Down);
  // Window units are doubled to pixels and y is turned to count from the bottom: x = 10 * 2 = 20,
  // y = 400 - 20 * 2 = 360. In the same way y = 0 becomes 400, the top edge, and the window's far
  // corner (100, 200) becomes (200, 0).
  EXPECT_EQ(events[0].position, Vec2(20, 360));
  EXPECT_EQ(events[0].finger, 0);
  EXPECT_EQ(events[1].kind, PointerEvent::Kind::Move);
  EXPECT_EQ(events[1].position, Vec2(100, 400));
  EXPECT_EQ(events[2].kind, PointerEvent::Kind::Up);
  EXPECT_EQ(events[2].position, Vec2(200, 0));
}

// SDL's ids are arbitrary, so they are mapped to small numbers: 901 takes 0 and 902 takes 1. When
// 901 lifts, 0 is free and 903 takes it, while 902 keeps 1 for as long as it is down.
TEST_F(EventTranslation, TouchFingersTakeTheLowestFreeNumber) {
  Send(Finger(SDL_FINGERDOWN, 901, 0.25f, 0.25f));
  Send(Finger(SDL_FINGERDOWN, 902, 0.5f, 0.5f));
  Send(Finger(SDL_FINGERMOTION, 902, 0.75f, 0.5f));
  Send(Finger(SDL_FINGERUP, 901, 0.25f, 0.25f));
  Send(Finger(SDL_FINGERDOWN, 903, 1, 1));
  Send(Finger(SDL_FINGERMOTION, 777, 0.5f, 0.5f));  // never went down: ignored
  // 902 and 903 are down. The motion of 777 must not claim a number, or this would be 3.
  EXPECT_EQ(translator_.heldFingers(), 2);
  const auto events = queue().TakePointerEvents();
  ASSERT_EQ(events.size(), 5u);
  // Fractions are scaled by the drawable size and y is flipped: x = 0.25 * 200 = 50, y = 400 -
  // 0.25 * 400 = 300.
  EXPECT_EQ(events[0].position, Vec2(50, 300));
  EXPECT_EQ(events[0].finger, 0);
  EXPECT_EQ(events[1].finger, 1);
  EXPECT_EQ(events[2].kind, PointerEvent::Kind::Move);
  EXPECT_EQ(events[2].position, Vec2(150, 200));
  EXPECT_EQ(events[2].finger, 1);
  EXPECT_EQ(events[3].kind, PointerEvent::Kind::Up);
  EXPECT_EQ(events[3].finger, 0);
  EXPECT_EQ(events[4].finger, 0);  // the freed number again
  EXPECT_EQ(events[4].position, Vec2(200, 0));
}

TEST_F(EventTranslation, WheelTurnsPinchTwoFingersAtTheMouse) {
  const InputService& input = engine().Service<InputService>();
  // Gives 0 unless exactly two fingers touch, so a pinch that ended early fails the ratio check
  // below instead of reading a missing touch.
  const auto spacing = [&] {
    return input.touchCount() == 2
               ? glm::distance(input.GetTouch(0).position, input.GetTouch(1).position)
               : 0.0f;
  };
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // Only the fractional amount is set and the whole-step field `y` stays 0, so the translator has
  // to read preciseY to see any turn.
  wheel.wheel.preciseY = 1.5f;
  wheel.wheel.mouseX = 30;
  wheel.wheel.mouseY = 50;
  // The second round reports the same amount as flipped, SDL's mark for reversed scrolling, and
  // must close the fingers where the first spread them.
  const float flips[] = {1, -1};
  for (float flip : flips) {
    SCOPED_TRACE(flip);
    wheel.wheel.direction = flip > 0 ? SDL_MOUSEWHEEL_NORMAL : SDL_MOUSEWHEEL_FLIPPED;
    Send(wheel);
    engine().Step();  // the fingers go down about the mouse
    ASSERT_EQ(input.touchCount(), 2);
    const Vec2 middle = (input.GetTouch(0).position + input.GetTouch(1).position) * 0.5f;
    // The mouse at (30, 50) in window units is (60, 400 - 100) = (60, 300) in pixels; the pinch is
    // centred there so that the zoom happens about the cursor.
    EXPECT_NEAR(glm::distance(middle, Vec2(60, 300)), 0, 1e-3f);
    const float before = spacing();
    engine().Step();  // and spread (or close) by a tenth for each step
    // Steps multiply and may be fractional: 1.5 steps spread the fingers by 1.1^1.5, about 1.154,
    // and the flipped turn closes them by the inverse, about 0.867.
    EXPECT_NEAR(spacing() / before, std::pow(1.1f, 1.5f * flip), 1e-4f);
    // Lets the fingers lift before the next round, which expects exactly two touches of its own.
    engine().RunFrames(2);
    EXPECT_EQ(input.fingersDown(), 0);
  }
  EXPECT_TRUE(queue().TakeWheelEvents().empty()) << "the wheel over the world is a pinch";
  wheel.wheel.preciseY = 0;  // a sideways turn only
  Send(wheel);
  engine().RunFrames(2);
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(EventTranslation, ButtonsAndKeysReachTheDesktopGestures) {
  DesktopGestures& desktop = engine().Service<DesktopGestures>();
  // Either button drags by itself, and its release ends the drag; neither is the primary button,
  // so no pointer event is made of them.
  for (Uint8 button : {SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE}) {
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, button));
    EXPECT_TRUE(desktop.dragging()) << int(button);
    Send(MouseButton(SDL_MOUSEBUTTONUP, 10, 20, button));
    EXPECT_FALSE(desktop.dragging()) << int(button);
  }
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT, SDL_TOUCH_MOUSEID));
  EXPECT_FALSE(desktop.dragging()) << "a touch copy";

  struct Case {
    SDL_Keycode sym;
    DesktopKey key;
  };
  // Several keys share one action: SDLK_EQUALS stands beside SDLK_PLUS because on many layouts
  // plus is the shifted equals key, and the keypad has symbols of its own.
  const Case cases[] = {{SDLK_LEFT, DesktopKey::Left},       {SDLK_RIGHT, DesktopKey::Right},
                        {SDLK_UP, DesktopKey::Up},           {SDLK_DOWN, DesktopKey::Down},
                        {SDLK_PLUS, DesktopKey::ZoomIn},     {SDLK_EQUALS, DesktopKey::ZoomIn},
                        {SDLK_KP_PLUS, DesktopKey::ZoomIn},  {SDLK_MINUS, DesktopKey::ZoomOut},
                        {SDLK_KP_MINUS, DesktopKey::ZoomOut}};
  const auto key = [](Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sym);
    Send(key(SDL_KEYDOWN, c.sym));
    EXPECT_TRUE(desktop.held(c.key));
    Send(key(SDL_KEYUP, c.sym));
    EXPECT_FALSE(desktop.held(c.key));
  }
  Send(key(SDL_KEYDOWN, SDLK_a));
  for (DesktopKey k : {DesktopKey::Left, DesktopKey::ZoomIn, DesktopKey::ZoomOut})
    EXPECT_FALSE(desktop.held(k)) << "another key";
  // Leaves a key and a button held on purpose. Once focus is lost their releases go to another
  // window, so the loss itself must clear both, or the view would go on moving with nothing
  // pressed.
  Send(key(SDL_KEYDOWN, SDLK_UP));
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_MIDDLE));
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));  // let go elsewhere: never seen
  EXPECT_FALSE(desktop.held(DesktopKey::Up));
  EXPECT_FALSE(desktop.dragging());
}

// Seven events go in and three come out: the repeat, the release, the arrow and the digit are
// dropped. A and Z check both ends of the letter range.
TEST_F(EventTranslation, LetterKeysPressedBecomeKeyEvents) {
  const auto key = [](Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
  };
  Send(key(SDL_KEYDOWN, SDLK_h));
  Send(key(SDL_KEYDOWN, SDLK_h, 1));  // held down, repeating
  Send(key(SDL_KEYUP, SDLK_h));
  Send(key(SDL_KEYDOWN, SDLK_a));
  Send(key(SDL_KEYDOWN, SDLK_z));
  Send(key(SDL_KEYDOWN, SDLK_LEFT));  // a pan key, not a letter
  Send(key(SDL_KEYDOWN, SDLK_1));
  const std::vector<KeyEvent> keys = queue().TakeKeyEvents();
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].key, KeyCode::H);
  EXPECT_EQ(keys[1].key, KeyCode::A);
  EXPECT_EQ(keys[2].key, KeyCode::Z);
}

// The state comes from the modifier mask that SDL puts in each key event, pressed or released; the
// key symbol is left at 0 here. Each event replaces the state, so Alt alone after Shift turns it
// off.
TEST_F(EventTranslation, CtrlOrShiftHeldIsThePinchModifier) {
  struct Case {
    Uint32 type;
    Uint16 mod;
    bool held;
  };
  // The last case combines Ctrl with Num Lock: the mask has to be tested bit by bit, since
  // comparing it with a single value would miss Ctrl whenever a lock is on.
  for (const Case& c : {Case{SDL_KEYDOWN, KMOD_LCTRL, true}, Case{SDL_KEYUP, KMOD_NONE, false},
                        Case{SDL_KEYDOWN, KMOD_RSHIFT, true}, Case{SDL_KEYDOWN, KMOD_ALT, false},
                        Case{SDL_KEYDOWN, KMOD_RCTRL | KMOD_NUM, true}}) {
    SDL_Event key{};
    key.type = c.type;
    key.key.keysym.mod = c.mod;
    Send(key);
    EXPECT_EQ(queue().pinchModifier(), c.held) << c.mod;
  }
  // The last case above left the modifier on, so this really checks that losing focus clears it.
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));  // keys let go elsewhere are never seen
  EXPECT_FALSE(queue().pinchModifier());
}

TEST_F(EventTranslation, FocusChangesAndBackgroundReachTheComponentsOnce) {
  auto& recorder = engine().CreateGameObject("Recorder").AddComponent<FocusRecorder>();
  Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  // A second gain without a loss between them changes nothing and must not reach the components
  // again.
  Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  SDL_Event app{};
  app.type = SDL_APP_WILLENTERBACKGROUND;
  Send(app);
  app.type = SDL_APP_DIDENTERFOREGROUND;
  Send(app);
  // Going to the background and back adds nothing here: those two events reach only the pause
  // callback, with true on the way out and false on the return.
  EXPECT_EQ(recorder.focus, (std::vector<bool>{true, false}));
  EXPECT_EQ(recorder.pause, (std::vector<bool>{true, false}));
  EXPECT_FALSE(translator_.quitRequested());
  // Closing only raises a flag for the caller to look at; the translator does not stop the engine.
  Send(Window(SDL_WINDOWEVENT_CLOSE));
  EXPECT_TRUE(translator_.quitRequested());
}

class WindowDisplay : public SceneRenderTest {
 protected:
  // Calls EngineTest::SetUp directly and so skips SceneRenderTest's own set-up: the display of
  // these tests is the window opened here.
  void SetUp() override {
    EngineTest::SetUp();
    OpenOffscreenWindow(64, 80);
  }
  // The window is closed first, while the engine and its render service still exist; the base
  // class takes those down afterwards.
  void TearDown() override {
    CloseOffscreenWindow();
    SceneRenderTest::TearDown();
  }
};

TEST_F(WindowDisplay, DrawsTheSceneAtTheWindowsDrawableSize) {
  EXPECT_EQ(engine().screenWidth(), 64);
  EXPECT_EQ(engine().screenHeight(), 80);
  AddCamera(1);
  AddCube(Vec3(0), MakeMaterial(Color{1, 0, 0, 1}));
  engine().Step();
  // No draw is asked for in this test, so the one item counted shows that Step alone drew the
  // cube.
  EXPECT_EQ(render().lastFrameStats().items, 1);  // drawn in the draw phase
  const auto screen = render().ReadScreen();
  ASSERT_EQ(screen->Width(), 64);
  ASSERT_EQ(screen->Height(), 80);
  EXPECT_EQ(CentreOf(*screen), (Rgba8{255, 0, 0, 255}));
  // A pixel by the corner lies outside the cube and shows the camera's background.
  EXPECT_EQ(screen->GetPixel32(1, 1), (Rgba8{255, 255, 255, 255}));
}

// Unlike the translation tests, this one puts events in SDL's own queue, so it covers the
// display's polling during a step as well as the translation.
TEST_F(WindowDisplay, PumpsEventsIntoTheEngineInTheInputPhase) {
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 8;
  down.button.y = 10;
  ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();
  engine().Step();
  const auto events = engine().Service<InputQueue>().TakePointerEvents();
  ASSERT_EQ(events.size(), 1u);
  // The window's drawable is as large as the window here, so only the flip remains: y = 80 - 10 =
  // 70.
  EXPECT_EQ(events[0].position, Vec2(8, 70));
  EXPECT_FALSE(render().quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  engine().Step();
  EXPECT_TRUE(render().quitRequested());
}

}  // namespace
}  // namespace gp::testing

namespace gp::testing {
namespace {

// Built on EngineTest because each test configures a render service of its own, with a display
// that does not open.
class DisplayFailure : public EngineTest {};

// The driver variable has to be set before the display is opened, since SDL reads it when its
// video part starts. It is unset again before the checks on the log, so a failing ASSERT there
// cannot leave it behind for later tests.
TEST_F(DisplayFailure, AWindowWithoutGlIsReportedOnceAndNothingIsDrawn) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);  // a video driver without any GL
  DisplaySettings settings;
  settings.kind = DisplayKind::Window;
  RenderService& render = RenderService::Configure(engine(), settings);
  engine().CreateGameObject("Camera").AddComponent<Camera>();
  // Three frames here and the explicit OpenDisplay below give the failure several chances to be
  // logged; one line in total is allowed.
  engine().RunFrames(3);
  EXPECT_FALSE(render.displayOpen());
  // A failed display still gives a texture, an empty one and not null, so callers can test it with
  // Empty().
  EXPECT_TRUE(render.ReadScreen()->Empty());
  EXPECT_FALSE(render.OpenDisplay());
  ::unsetenv("SDL_VIDEODRIVER");
  ASSERT_EQ(log().Lines().size(), 1u) << ::testing::PrintToString(log().Texts());
  EXPECT_EQ(log().Lines()[0].level, LogLevel::Error);
  // rfind with position 0 matches only at the start, so this is a prefix check; the reason that
  // follows comes from the system and is left open.
  EXPECT_EQ(log().Lines()[0].text.rfind(
                "Display: cannot open the window display, nothing will be drawn: ", 0),
            0u)
      << log().Lines()[0].text;
}

// Having no display is a choice and not a failure: OpenDisplay returns false as in the test above,
// but the log must stay empty.
TEST_F(DisplayFailure, NoDisplayDrawsNothingAndSaysNothing) {
  RenderService& render = RenderService::Configure(engine(), DisplaySettings{DisplayKind::None});
  engine().CreateGameObject("Camera").AddComponent<Camera>();
  engine().RunFrames(2);
  EXPECT_FALSE(render.OpenDisplay());
  EXPECT_TRUE(render.ReadScreen()->Empty());
  EXPECT_FALSE(render.displayOpen());
  EXPECT_TRUE(log().Lines().empty()) << ::testing::PrintToString(log().Texts());
}

}  // namespace
}  // namespace gp::testing
