// What the page says and answers beside the game, in each engine (browser.mjs): a pad's
// Back with Start quits as the desktop game's does, the key line names Jump and Fire by the
// player's own keyboard, and the touch controls are buttons with names a screen reader
// says. Needs what browser.test.mjs needs.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { engines, only, openGame, pause, startBrowser, statusOf, waitFor } from "./browser.mjs";

// What reaches the game, heard after the page's own listeners.
const kKeyLog = `window.keyLog = [];
  for (const type of ["keydown", "keyup"])
    window.addEventListener(type, (event) => window.keyLog.push(type + " " + event.code));`;

// A standard pad the page finds through navigator.getGamepads, before its own scripts.
const kFakePad = `
  window.fakePad = { index: 0, id: "Fake standard pad", mapping: "standard", connected: true,
    timestamp: 0, axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
  navigator.getGamepads = () => [window.fakePad, null, null, null];`;

// A keyboard whose layout the page can read, as given (code → label), or none at all.
const layoutScript = (labels) => labels === null
  ? `Object.defineProperty(navigator, "keyboard", { value: undefined, configurable: true });`
  : `Object.defineProperty(navigator, "keyboard", { configurable: true, value: {
      getLayoutMap: async () => new Map(Object.entries(${JSON.stringify(labels)})) } });`;

const keyLog = (tab) => tab.evaluate(() => window.keyLog.splice(0));

for (const engine of engines) {
  describe(engine, () => {
    let session;

    before(async () => {
      session = await startBrowser(engine);
    });

    after(async () => {
      await session?.close();
    });

    async function open(script) {
      const game = await openGame(session, { prepare: (tab) => tab.beforeLoad(script) });
      await game.evaluate(kKeyLog);
      return game;
    }

    describe("a gamepad's Back and Start", () => {
      test("together quit, and neither alone does", async () => {
        const page = await open(kFakePad);
        // Holds the buttons given (by index) for a few display frames.
        const hold = (buttons) => page.evaluate(async (buttons) => {
          for (const [index, button] of window.fakePad.buttons.entries()) {
            button.pressed = buttons.includes(index);
            button.value = button.pressed ? 1 : 0;
          }
          for (let frame = 0; frame < 3; ++frame)
            await new Promise((done) => requestAnimationFrame(done));
        }, buttons);
        await page.evaluate(() => window.dispatchEvent(
          Object.assign(new Event("gamepadconnected"), { gamepad: window.fakePad })));
        for (const [what, buttons] of [["Back", [8]], ["Start", [9]], ["nothing", []]]) {
          await hold(buttons);
          await pause(100);
          assert.deepEqual(await keyLog(page), [], what);
          assert.doesNotMatch(await statusOf(page), /ended/, what);
        }
        await hold([8, 9]);
        await waitFor(page,
          () => document.getElementById("status").textContent.startsWith("The game has ended."));
        assert.deepEqual(await keyLog(page), ["keydown Escape"]);
        assert.deepEqual(page.errors, []);
        await page.close();
      });
    });

    describe("the key line", () => {
      const cases = [
        ["a US keyboard", { KeyZ: "z", KeyX: "x" }, "Z jump · X fire"],
        ["a German keyboard", { KeyZ: "y", KeyX: "x" }, "Y jump · X fire"],
        ["a French keyboard", { KeyZ: "w", KeyX: "x" }, "W jump · X fire"],
        ["no layout the page can read", null, "Z (the key left of X) jump · X fire"],
      ];
      for (const [what, labels, named] of cases) {
        test(`names Jump and Fire on ${what}`, async () => {
          const page = await open(layoutScript(labels));
          const line = `Left/Right walk · Up/Down look · ${named} · Escape quit`;
          await waitFor(page, (line) => document.getElementById("keys").textContent === line,
            { args: [line] }).catch(() => {});
          assert.equal(await page.evaluate(() => document.getElementById("keys").textContent), line);
          assert.deepEqual(page.errors, []);
          await page.close();
        });
      }
    });

    describe("the touch controls", () => {
      test("are buttons named Left, Right, Up, Down, Jump and Fire, and nothing else",
        { skip: only(engine, "chromium",
          "only Chromium gives the page's accessibility tree (puppeteer)") },
        async () => {
          const tab = await open("");
          const { page } = tab;
          await page.evaluate(() => document.body.classList.add("touch"));
          const buttons = [];
          const walk = (node) => {
            if (node.role === "button") buttons.push(node.name);
            for (const child of node.children ?? []) walk(child);
          };
          walk(await page.accessibility.snapshot({ root: await page.$("#stage") }));
          assert.deepEqual(buttons.sort(), ["Down", "Fire", "Jump", "Left", "Right", "Up"]);
          assert.deepEqual(tab.errors, []);
          await tab.close();
        });
    });
  });
}
