// Save recording in the page, in Debian's headless Chromium: a game played in real time with
// keys sent through the DevTools protocol, saved after Escape and in the middle of a game,
// and each file replayed by the desktop's vantorel-replay frame by frame.
//
// Needs build-web/ (tools/web.sh) and the desktop build's vantorel-replay (VANTOREL_REPLAY,
// default build/); ./check provides both. The game saved after Escape is kept as
// build-web/page-in-chromium.vrec, to renew the corpus with.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { recordingName } from "../../web/recording.js";
import { openGame, pause, repository, startBrowser, waitForFrames } from "./browser.mjs";

const replay = process.env.VANTOREL_REPLAY ?? join(repository, "build/vantorel-replay");
const kNamed = /^vantorel-\d{8}-\d{4}\.vrec$/;
// The keys of tests/played_keys.txt, which names them as X does.
const kKeys = { z: "KeyZ", x: "KeyX", Left: "ArrowLeft", Right: "ArrowRight", Up: "ArrowUp",
  Down: "ArrowDown", Escape: "Escape" };

let session;
let downloads;

before(async () => {
  // The keys on the real clock and the download go through the DevTools protocol.
  session = await startBrowser("chromium");
  downloads = mkdtempSync(join(tmpdir(), "vantorel-downloads-"));
});

after(async () => {
  await session?.close();
  rmSync(downloads, { recursive: true, force: true });
});

// Opens the game with its downloads going into a folder of their own.
async function openRecordedGame(name) {
  const tab = await openGame(session);
  const folder = join(downloads, name);
  const client = await tab.page.createCDPSession();
  await client.send("Browser.setDownloadBehavior",
    { behavior: "allow", downloadPath: folder, eventsEnabled: true });
  return { page: tab.page, errors: tab.errors, client, folder };
}

// Clicks Save recording; resolves with the downloaded file's name and path.
async function save({ page, client, folder }) {
  const done = new Promise((resolve, reject) => {
    client.on("Browser.downloadProgress", (event) => {
      if (event.state === "completed") resolve();
      if (event.state === "canceled") reject(new Error("the download was cancelled"));
    });
  });
  await page.click("#save-recording");
  await done;
  const [name] = readdirSync(folder);
  return { name, path: join(folder, name) };
}

// What vantorel-replay verify says of the file, from tests/ beside content/.
function verify(path) {
  try {
    const out = execFileSync(replay, ["verify", path], { cwd: join(repository, "tests"),
      encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
    return { status: 0, line: out.trim().split("\n").pop() };
  } catch (error) {
    return { status: error.status, line: `${error.stdout}${error.stderr}`.trim() };
  }
}

// Once the recording holds a frame or so, the keys go in at their times.
async function playKeys(page) {
  const script = readFileSync(join(repository, "tests/played_keys.txt"), "utf8")
    .split("\n").filter((line) => line && !line.startsWith("#"))
    .map((line) => line.split(" "));
  const start = Date.now();
  for (const [at, key, how] of script) {
    const wait = Number(at) * 1000 - (Date.now() - start);
    if (wait > 0) await pause(wait);
    if (how === "down") await page.keyboard.down(kKeys[key]);
    else await page.keyboard.up(kKeys[key]);
  }
}

test("a game played to Escape saves as vantorel-YYYYMMDD-HHMM.vrec and verifies on the desktop",
  async () => {
    const before = new Date();
    const game = await openRecordedGame("whole");
    const { page, errors } = game;
    await page.waitForSelector("#save-recording:not([hidden])", { timeout: 5000 });
    await waitForFrames(page, 10);
    await playKeys(page);
    await page.waitForFunction(() =>
      document.getElementById("status").textContent.includes("The game has ended."),
      { timeout: 10000 });
    // Still there once the game has ended.
    const { name, path } = await save(game);
    assert.match(name, kNamed);
    assert.ok([recordingName(before), recordingName(new Date())].includes(name), name);
    assert.ok(readFileSync(path).includes("\u0004musl"), "the recording names no musl rand()");
    copyFileSync(path, join(repository, "build-web/page-in-chromium.vrec"));
    const result = verify(path);
    assert.equal(result.status, 0, result.line);
    assert.match(result.line, /: \d+ frames, every checkpoint matches$/);
    assert.deepEqual(errors, []);
    await page.close();
  });

test("a recording saved mid-game ends at its last whole frame, verifies to there, and the game "
  + "goes on", async () => {
  const game = await openRecordedGame("mid-game");
  const { page, errors } = game;
  await page.waitForSelector("#save-recording:not([hidden])", { timeout: 5000 });
  await page.keyboard.down("ArrowLeft");
  await waitForFrames(page, 40);
  await page.keyboard.up("ArrowLeft");
  await page.keyboard.press("KeyX");
  await waitForFrames(page, 80);
  const { name, path } = await save(game);
  assert.match(name, kNamed);
  const frames = await page.evaluate(() => window.vantorelProbe.frames);
  await waitForFrames(page, frames + 10);
  const result = verify(path);
  assert.equal(result.status, 0, result.line);
  assert.match(result.line, /: ends at frame \d+ with no end record/);
  assert.equal(await page.$eval("#recording-note", (note) => note.hidden), true);
  assert.deepEqual(errors, []);
  await page.close();
});

test("when the recorder says the recording is full, the bar says so and the game goes on",
  async () => {
    const { page, errors } = await openGame(session);
    await page.waitForSelector("#save-recording:not([hidden])", { timeout: 5000 });
    // What web/recording_main.cpp sends once the file has reached its limit.
    await page.evaluate(() => window.dispatchEvent(new CustomEvent("vantorel-recording",
      { detail: { state: "full", file: "/vantorel.vrec" } })));
    assert.equal(await page.$eval("#recording-note", (note) => note.hidden ? "" : note.textContent),
      "The recording is full: it keeps the game up to here. Play on.");
    const frames = await page.evaluate(() => window.vantorelProbe.frames);
    await waitForFrames(page, frames + 10);
    assert.equal(await page.$eval("#save-recording", (button) => button.hidden), false);
    assert.deepEqual(errors, []);
    await page.close();
  });
