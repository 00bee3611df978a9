// A long game in the page for measuring: random keys for the minutes given, in headless
// Chromium on the real clock, then Save recording. Prints the file's path, its size and the
// frames the page drew; `vantorel-replay verify` on it tells whether the desktop replays the
// page's floating point to the end. Run by hand: node tests/web/long_recording.mjs MINUTES
import { mkdtempSync, readdirSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { openGame, pause, startBrowser, waitForFrames } from "./browser.mjs";

const minutes = Number(process.argv[2] ?? 5);
const kKeys = ["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "KeyX", "KeyZ"];

const session = await startBrowser("chromium");
const { page } = await openGame(session);
const folder = mkdtempSync(join(tmpdir(), "vantorel-long-"));
const client = await page.createCDPSession();
await client.send("Browser.setDownloadBehavior",
  { behavior: "allow", downloadPath: folder, eventsEnabled: true });
await waitForFrames(page, 10);

// The same keys every run: a fixed linear congruential sequence.
let state = 7;
const random = () => {
  state = (state * 1103515245 + 12345) % 2147483648;
  return state / 2147483648;
};
const held = new Set();
const end = Date.now() + minutes * 60000;
while (Date.now() < end) {
  const key = kKeys[Math.floor(random() * kKeys.length)];
  if (held.has(key)) {
    await page.keyboard.up(key);
    held.delete(key);
  } else {
    await page.keyboard.down(key);
    held.add(key);
  }
  await pause(30 + random() * 150);
}
for (const key of held) await page.keyboard.up(key);

const saved = new Promise((done) => client.on("Browser.downloadProgress",
  (event) => event.state === "completed" && done()));
await page.click("#save-recording");
await saved;
const [name] = readdirSync(folder);
const frames = await page.evaluate(() => window.vantorelProbe.frames);
console.log(`${join(folder, name)}: ${statSync(join(folder, name)).size} bytes, ${frames} frames`);
await session.close();
