// Escape in fullscreen as a player meets it: the browser with its window on an Xvfb of our
// own and the keys pressed through X (xdotool), so that the browser's own handling of
// Escape takes part, which keys sent by the test driver go round. The browser leaves
// fullscreen on the first Escape without passing it on; the game must go on, and the next
// Escape quits.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { after, before, describe, test } from "node:test";

import { drawsMore, engines, openGame, startBrowser, startXvfb, waitFor } from "./browser.mjs";

// The window class xdotool finds each browser's window by.
const kWindowClass = { chromium: "chromium", firefox: "firefox", webkit: "MiniBrowser" };

for (const engine of engines) {
  describe(engine, () => {
    let xvfb;
    let display;
    let session;
    before(async () => {
      ({ server: xvfb, display } = await startXvfb());
      session = await startBrowser(engine, { display });
    });

    after(async () => {
      await session?.close();
      xvfb?.kill();
    });

    const x = (...args) => execFileSync("xdotool", args,
      { env: { ...process.env, DISPLAY: display }, encoding: "utf8" });

    test("the browser's own Escape leaves fullscreen and the game goes on; the next one quits",
      async () => {
        const game = await openGame(session);
        await game.evaluate(`window.keyLog = [];
          for (const type of ["keydown", "keyup"])
            window.addEventListener(type, (event) => window.keyLog.push(type + " " + event.code));
          document.addEventListener("fullscreenchange", () => {
            if (document.fullscreenElement === null) window.heardLeavingAt = performance.now();
          });`);
        const browserWindow = x("search", "--onlyvisible", "--class", kWindowClass[engine])
          .trim().split("\n").pop();
        x("windowfocus", "--sync", browserWindow);

        await game.click("#fullscreen");
        await waitFor(game, () => document.fullscreenElement !== null, { timeout: 3000 });
        x("key", "Escape");
        await waitFor(game, () => window.heardLeavingAt !== undefined, { timeout: 3000 });
        assert.ok(await drawsMore(game), "the game stopped on leaving fullscreen");
        assert.deepEqual(await game.evaluate(() => window.keyLog), []);

        // An Escape within a quarter of a second of the page hearing that it left
        // fullscreen (WebKit tells it a while after) is the same press; a player's next
        // one comes later.
        await waitFor(game, () => performance.now() - window.heardLeavingAt > 300);

        x("key", "Escape");
        await waitFor(game, () =>
          document.getElementById("status").textContent.includes("The game has ended."),
        { timeout: 5000 });
        assert.deepEqual(await game.evaluate(() => window.keyLog),
          ["keydown Escape", "keyup Escape"]);
        assert.deepEqual(game.errors, []);
      });
  });
}
