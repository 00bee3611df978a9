import { mkdtempSync, readdirSync, copyFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { openGame, pause, startBrowser, waitForFrames } from "./browser.mjs";
const minutes = Number(process.argv[2] ?? 5);
const session = await startBrowser();
const { page } = await openGame(session);
const folder = mkdtempSync(join(tmpdir(), "vantorel-long-"));
const client = await page.createCDPSession();
await client.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder, eventsEnabled: true });
await waitForFrames(page, 10);
const keys = ["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "KeyX", "KeyZ"];
const held = new Set();
let seed = 7;
const random = () => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648; };
const end = Date.now() + minutes * 60000;
while (Date.now() < end) {
  const key = keys[Math.floor(random() * keys.length)];
  if (held.has(key)) { await page.keyboard.up(key); held.delete(key); } else { await page.keyboard.down(key); held.add(key); }
  await pause(30 + random() * 150);
}
for (const key of held) await page.keyboard.up(key);
const done = new Promise((resolve) => client.on("Browser.downloadProgress", (e) => e.state === "completed" && resolve()));
await page.click("#save-recording");
await done;
const [name] = readdirSync(folder);
copyFileSync(join(folder, name), "/tmp/wt29-long-page.vrec");
console.log(name, await page.evaluate(() => window.vantorelProbe.frames));
await session.close();
