// The browser build played in each engine (browser.mjs): start-up, the first frame against
// the desktop build's, with WebGL and without, walking, firing, and Escape.
//
// Needs build-web/ (tools/web.sh) and the desktop build's vantorel_reference_frame
// (VANTOREL_REFERENCE_FRAME, default build/tests/); ./check provides both.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { clickAndWaitForGame, engines, kHideWebGL, openGame, pause, printed, startBrowser, statusOf,
  waitFor, waitForLine } from "./browser.mjs";
import { desktopReference, giveReference, playerAt, waitForPlayer } from "./reference.mjs";

const kSparksLine = "Loading sprite: ../content/sprites/umbercrag/Sparks.pbm";

// Runs in the page: compares the game's first frame with the desktop frame inside the
// regions of the kinds given; returns one line per region that differs.
async function firstFrameDiffering(tab, kinds) {
  return tab.evaluate((kinds) => {
    const want = window.desktopFrame;
    const have = window.vantorelProbe.firstFrame;
    if (have.width !== want.width || have.height !== want.height)
      return [`canvas is ${have.width}x${have.height}, desktop frame ${want.width}x${want.height}`];
    const differing = [];
    for (const region of window.desktopRegions.filter((r) => kinds.includes(r.kind))) {
      let count = 0;
      let first = null;
      for (let y = region.y; y < region.y + region.h; ++y) {
        for (let x = region.x; x < region.x + region.w; ++x) {
          const i = (y * want.width + x) * 4;
          if (have.data[i] === want.data[i] && have.data[i + 1] === want.data[i + 1] &&
              have.data[i + 2] === want.data[i + 2]) continue;
          ++count;
          first ??= `(${x}, ${y}) is ${have.data.slice(i, i + 3)}, desktop ${want.data.slice(i, i + 3)}`;
        }
      }
      if (count > 0) differing.push(`${region.what}: ${count} pixels differ, first ${first}`);
    }
    return differing;
  }, kinds);
}

async function nextFrameSignature(tab) {
  return tab.evaluate(async () => {
    const data = (await window.vantorelProbe.nextFrame()).data;
    let hash = 0;
    for (let i = 0; i < data.length; ++i) hash = (Math.imul(hash, 31) + data[i]) | 0;
    return hash;
  });
}

const startupLines = (tab) => printed(tab).filter((text) => text.startsWith("Loading sprite: "));

let reference;

before(() => {
  reference = desktopReference();
  assert.equal(reference.startupLines.length, 8);
  assert.ok(reference.regions.some((r) => r.kind === "wall"));
  assert.ok(reference.regions.some((r) => r.kind === "hud"));
});

for (const engine of engines) {
  describe(engine, () => {
    let session;
    let game;

    before(async () => {
      session = await startBrowser(engine);
      game = await openGame(session);
      await giveReference(game, reference);
    });

    after(async () => {
      await session?.close();
    });

    test("start-up prints the desktop build's eight sheet lines, each once, and no error",
      async () => {
        assert.ok(await waitForLine(game, reference.startupLines.at(-1)));
        assert.deepEqual(startupLines(game), reference.startupLines);
        assert.deepEqual(game.errors, []);
      });

    test("the first frame's wall tiles and HUD equal the desktop build's, pixel for pixel",
      async () => {
        assert.deepEqual(await firstFrameDiffering(game, ["wall", "hud"]), []);
      });

    test("holding Right walks the player right", async () => {
      const start = await playerAt(game);
      assert.ok(start.colours > 0 && start.pixels > 0,
        `the player is not found: ${JSON.stringify(start)}`);
      await game.keyDown("ArrowRight");
      const end = await waitForPlayer(game, (at) => at.x - start.x > 32);
      await game.keyUp("ArrowRight");
      assert.ok(end.x !== null, "the player is not found after walking");
      // More than a whole tile, at twice the size.
      assert.ok(end.x - start.x > 32, `player at x ${start.x}, then ${end.x}`);
      assert.deepEqual(game.errors, []);
    });

    test("X fires: the shot's sheet loads", async () => {
      assert.ok(!printed(game).includes(kSparksLine));
      await game.keyDown("KeyX");
      await pause(100);
      await game.keyUp("KeyX");
      assert.ok(await waitForLine(game, kSparksLine, { timeout: 3000 }), "no Sparks line");
      assert.equal(printed(game).filter((text) => text === kSparksLine).length, 1);
      assert.deepEqual(game.errors, []);
    });

    test("Escape ends the loop: the canvas stops and the page says so, with a way back",
      async () => {
        const moving = await nextFrameSignature(game);
        await pause(300);
        assert.notEqual(await nextFrameSignature(game), moving,
          "the game was not running before Escape");

        await game.keyDown("Escape");
        await game.keyUp("Escape");
        await waitFor(game, () =>
          document.getElementById("status").textContent.includes("The game has ended."),
        { timeout: 5000, message: "the page to say the game has ended" });
        const frames = await game.evaluate(() => window.vantorelProbe.frames);
        const still = await game.screenshot("#canvas");
        await pause(500);
        assert.equal(await game.screenshot("#canvas"), still);
        assert.equal(await game.evaluate(() => window.vantorelProbe.frames), frames);
        assert.deepEqual(game.errors, []);

        // Play again starts a new game.
        const linesBefore = game.lines.length;
        await clickAndWaitForGame(game, "#status button");
        assert.ok(await waitForLine(game, reference.startupLines.at(-1), { from: linesBefore }));
        const again = game.lines.slice(linesBefore).map((line) => line.text)
          .filter((text) => text.startsWith("Loading sprite: "));
        assert.deepEqual(again, reference.startupLines);
        assert.deepEqual(game.errors, []);
      });

    test("without WebGL the game runs on SDL's software renderer: same start, same frame, " +
      "walks", async () => {
      // WebKitWebDriver drives one page at a time, and the game above is done with.
      await game.close();
      const plain = await openGame(session, { prepare: (tab) => tab.beforeLoad(kHideWebGL) });
      try {
        assert.equal(await plain.evaluate(() =>
          document.createElement("canvas").getContext("webgl")), null);
        await giveReference(plain, reference);
        assert.ok(await waitForLine(plain, reference.startupLines.at(-1)));
        assert.deepEqual(startupLines(plain), reference.startupLines);
        assert.deepEqual(await firstFrameDiffering(plain, ["wall", "hud"]), []);
        const start = await playerAt(plain);
        await plain.keyDown("ArrowRight");
        const end = await waitForPlayer(plain, (at) => at.x - start.x > 32);
        await plain.keyUp("ArrowRight");
        assert.ok(end.x - start.x > 32, `player at x ${start.x}, then ${end.x}`);
        assert.deepEqual(plain.errors, []);
      } finally {
        await plain.close();
      }
    });

    test("without WebAssembly the page says so plainly and loads nothing", async () => {
      const bare = await openGame(session,
        { prepare: (tab) => tab.beforeLoad("delete window.WebAssembly;"), frames: 0 });
      try {
        await waitFor(bare, () => document.readyState === "complete");
        assert.equal(await statusOf(bare),
          "Vantorel cannot run here: this browser has no WebAssembly.");
        // Nothing fetched from the site after the page itself (WebKit's test script comes
        // from elsewhere).
        assert.deepEqual(await bare.evaluate(() => performance.getEntriesByType("resource")
          .map((entry) => new URL(entry.name))
          .filter((url) => url.origin === location.origin).map((url) => url.pathname)), []);
      } finally {
        await bare.close();
      }
    });
  });
}
