// Gamepads with the browser's "standard" mapping, read once a display frame while one is
// connected: the d-pad and the left stick are the arrows (the stick presses past half way
// and lets go under a third, so it does not chatter at the edge), the bottom face button
// is Jump (Z), the left and right face buttons are Fire (X), and Back with Start is Escape.
// The desktop game maps a pad the same way (src/pad_keys_sdl.cpp).
import { press, release, releaseAll } from "./keys.js";

const kStickPress = 1 / 2;
const kStickLetGo = 1 / 3;
const kButtons = { bottom: 0, right: 1, left: 2, back: 8, start: 9, padUp: 12, padDown: 13,
  padLeft: 14, padRight: 15 };

// pad index → the codes it holds, and where its stick points ({ x, y }, each -1, 0 or 1).
const held = new Map();
const sticks = new Map();
let polling = false;

function direction(before, value) {
  if (value > kStickPress) return 1;
  if (value < -kStickPress) return -1;
  if (before > 0 && value >= kStickLetGo) return 1;
  if (before < 0 && value <= -kStickLetGo) return -1;
  return 0;
}

function wanted(pad) {
  const down = (button) => pad.buttons[button]?.pressed === true;
  const [x = 0, y = 0] = pad.axes;
  const before = sticks.get(pad.index) ?? { x: 0, y: 0 };
  const stick = { x: direction(before.x, x), y: direction(before.y, y) };
  sticks.set(pad.index, stick);
  const codes = new Set();
  if (down(kButtons.padLeft) || stick.x < 0) codes.add("ArrowLeft");
  if (down(kButtons.padRight) || stick.x > 0) codes.add("ArrowRight");
  if (down(kButtons.padUp) || stick.y < 0) codes.add("ArrowUp");
  if (down(kButtons.padDown) || stick.y > 0) codes.add("ArrowDown");
  if (down(kButtons.bottom)) codes.add("KeyZ");
  if (down(kButtons.left) || down(kButtons.right)) codes.add("KeyX");
  // Two buttons, so that no single one quits by mistake.
  if (down(kButtons.back) && down(kButtons.start)) codes.add("Escape");
  return codes;
}

function forget(index) {
  releaseAll(`pad ${index}`);
  held.delete(index);
  sticks.delete(index);
}

function poll() {
  const seen = new Set();
  for (const pad of navigator.getGamepads()) {
    if (!pad || !pad.connected || pad.mapping !== "standard") continue;
    seen.add(pad.index);
    const holder = `pad ${pad.index}`;
    const before = held.get(pad.index) ?? new Set();
    const now = wanted(pad);
    for (const code of before) if (!now.has(code)) release(holder, code);
    for (const code of now) if (!before.has(code)) press(holder, code);
    held.set(pad.index, now);
  }
  for (const index of [...held.keys()]) if (!seen.has(index)) forget(index);
  polling = seen.size > 0;
  if (polling) requestAnimationFrame(poll);
}

function startPolling() {
  if (polling) return;
  polling = true;
  requestAnimationFrame(poll);
}

export function installGamepads() {
  if (typeof navigator.getGamepads !== "function") return;
  window.addEventListener("gamepadconnected", startPolling);
  window.addEventListener("gamepaddisconnected", (event) => forget(event.gamepad.index));
  // A pad already in use before the page loaded.
  if ([...navigator.getGamepads()].some((pad) => pad)) startPolling();
}
