// The page on every player's screen, in each engine (browser.mjs): phones with touch
// controls, desktops at whole multiples of the game's size, gamepads, fullscreen and
// Escape. Needs what browser.test.mjs needs.
import assert from "node:assert/strict";
import { after, afterEach, before, beforeEach, describe, test } from "node:test";

import { drawsMore, engines, only, openGame, pause, printed, startBrowser, waitFor, waitForLine }
  from "./browser.mjs";
import { desktopReference, giveReference, playerAt, waitForPlayer } from "./reference.mjs";

const kSparksLine = "Loading sprite: ../content/sprites/umbercrag/Sparks.pbm";
// What reaches the game: recorded on the window where SDL listens, by a listener added
// after the game's own, so that it hears what they hear. (Listeners on the window run in
// the order they were added, capturing or not, for events sent to the window itself.)
const kKeyLog = `window.keyLog = [];
  for (const type of ["keydown", "keyup"])
    window.addEventListener(type, (event) => window.keyLog.push(type + " " + event.code));`;
const kPhone = { deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const kChromiumOnly = (what) => `${what} is Chromium's alone (DevTools protocol)`;

let reference;

before(() => {
  reference = desktopReference();
});

const keyLog = (tab) => tab.evaluate(() => window.keyLog.splice(0));

// Where everything lies, in CSS pixels.
async function geometry(tab) {
  return tab.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const shown = canvas.getBoundingClientRect();
    const scale = shown.width / canvas.width;
    const box = (r) => ({ left: r.left, top: r.top, right: r.right, bottom: r.bottom });
    return {
      viewport: { width: innerWidth, height: innerHeight },
      scrollWidth: document.documentElement.scrollWidth,
      buffer: { width: canvas.width, height: canvas.height },
      canvas: { ...box(shown), width: shown.width, height: shown.height },
      rendering: getComputedStyle(canvas).imageRendering,
      controls: [...document.querySelectorAll("[data-keys]")]
        .filter((zone) => zone.offsetParent !== null)
        .map((zone) => ({ keys: zone.dataset.keys, ...box(zone.getBoundingClientRect()) })),
      hud: window.desktopRegions.filter((r) => r.kind === "hud").map((r) => ({
        left: shown.left + r.x * scale, top: shown.top + r.y * scale,
        right: shown.left + (r.x + r.w) * scale, bottom: shown.top + (r.y + r.h) * scale })),
    };
  });
}

const overlaps = (a, b) =>
  a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
const inside = (a, b) =>
  a.left >= b.left && a.top >= b.top && a.right <= b.right && a.bottom <= b.bottom;

// Fingers through the DevTools protocol: touchStart and touchMove name the fingers that
// are down or moving, touchEnd the ones lifted.
async function fingers(tab) {
  const client = await tab.page.createCDPSession();
  const centres = await tab.evaluate(() => Object.fromEntries(
    [...document.querySelectorAll("[data-keys].button")].map((zone) => {
      const r = zone.getBoundingClientRect();
      return [zone.dataset.keys, { x: r.left + r.width / 2, y: r.top + r.height / 2 }];
    })));
  const send = (type, points) => client.send("Input.dispatchTouchEvent",
    { type, touchPoints: points.map(([id, keys]) => ({ id, ...centres[keys] })) });
  return {
    down: (...points) => send("touchStart", points),
    move: (...points) => send("touchMove", points),
    up: (...points) => send("touchEnd", points),
  };
}

const hasEnded = () =>
  document.getElementById("status").textContent.includes("The game has ended.");

for (const engine of engines) {
  describe(engine, () => {
    let session;

    before(async () => {
      session = await startBrowser(engine);
    });

    after(async () => {
      await session?.close();
    });

    async function open(viewport, extra = "") {
      const game = await openGame(session, { prepare: async (tab) => {
        await tab.setViewport(viewport);
        if (extra) await tab.beforeLoad(extra);
      } });
      await game.evaluate(kKeyLog);
      await giveReference(game, reference);
      // The controls' script comes in beside the game, maybe after its first frame.
      await waitFor(game, () => {
        const menu = new MouseEvent("contextmenu", { bubbles: true, cancelable: true });
        document.getElementById("actions").firstElementChild.dispatchEvent(menu);
        return menu.defaultPrevented;
      }, { message: "the touch controls' script" });
      return game;
    }

    describe("a phone", () => {
      const phoneOnly = { skip: only(engine, "chromium", kChromiumOnly("emulating a phone")) };
      const layouts = [
        { name: "portrait", viewport: { width: 390, height: 844, ...kPhone } },
        { name: "landscape", viewport: { width: 844, height: 390, isLandscape: true, ...kPhone } },
      ];

      test("shows the whole game at 4:3, no sideways scroll, and controls that keep off the HUD",
        phoneOnly, async () => {
          for (const { name, viewport } of layouts) {
            const game = await open(viewport);
            const at = await geometry(game);
            const screen =
              { left: 0, top: 0, right: at.viewport.width, bottom: at.viewport.height };
            assert.ok(inside(at.canvas, screen), `${name}: canvas ${JSON.stringify(at.canvas)}`);
            assert.ok(Math.abs(at.canvas.width * 3 - at.canvas.height * 4) < 0.01,
              `${name}: not 4:3`);
            // The room no smaller than the screen allows beside the controls.
            const share = Math.max(at.canvas.width / at.viewport.width,
              at.canvas.height / at.viewport.height);
            assert.ok(share > 0.55,
              `${name}: canvas ${at.canvas.width}x${at.canvas.height} is small`);
            assert.deepEqual(at.buffer, { width: 640, height: 480 }, name);
            assert.equal(at.rendering, "pixelated", name);
            assert.ok(at.scrollWidth <= at.viewport.width,
              `${name}: scrolls sideways to ${at.scrollWidth}`);
            const buttons = at.controls.map((zone) => zone.keys).sort();
            for (const keys of ["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "KeyZ", "KeyX"])
              assert.ok(buttons.includes(keys), `${name}: no ${keys} button`);
            assert.ok(at.hud.length > 0);
            for (const zone of at.controls) {
              assert.ok(inside(zone, screen), `${name}: ${zone.keys} off screen`);
              for (const hud of at.hud)
                assert.ok(!overlaps(zone, hud), `${name}: ${zone.keys} covers the HUD`);
            }
            // Nothing but the game's keys from the controls: no scroll or zoom, no
            // selection, no long-press menu, and a touch's default (mouse emulation,
            // scrolling) refused.
            const handling = await game.evaluate(() => [...document.querySelectorAll(".controls")]
              .map((area) => {
                const style = getComputedStyle(area);
                const menu = new MouseEvent("contextmenu", { bubbles: true, cancelable: true });
                area.firstElementChild.dispatchEvent(menu);
                return { touchAction: style.touchAction, userSelect: style.userSelect,
                  menuRefused: menu.defaultPrevented };
              }));
            for (const each of handling) {
              assert.deepEqual(each, { touchAction: "none", userSelect: "none", menuRefused: true },
                name);
            }
            assert.deepEqual(game.errors, [], name);
            await game.close();
          }
        });

      test("goes fullscreen with the controls on a tap, whether or not landscape can be locked",
        phoneOnly, async () => {
          const game = await open(layouts[0].viewport);
          await game.page.tap("#fullscreen");
          await waitFor(game, () => document.fullscreenElement?.id === "stage", { timeout: 2000 });
          const at = await geometry(game);
          assert.ok(at.controls.length > 0, "no controls in fullscreen");
          assert.deepEqual(at.buffer, { width: 640, height: 480 });
          // The page's lock, refused or not, leaves no error behind.
          await pause(200);
          assert.deepEqual(game.errors, []);
          await game.close();
        });

      // Each on a new game, from the player's place at the start.
      describe("played by touch", phoneOnly, () => {
        let game;
        let touch;
        beforeEach(async () => {
          game = await open(layouts[0].viewport);
          touch = await fingers(game);
        });
        afterEach(async () => {
          assert.deepEqual(game.errors, []);
          await game.close();
        });

        test("a touch on a control is not passed on as a mouse press or a scroll", async () => {
          await game.evaluate(() => {
            window.touchRefused = [];
            for (const type of ["touchstart", "touchend"]) {
              window.addEventListener(type,
                (event) => window.touchRefused.push(event.defaultPrevented));
            }
            window.mouseDowns = 0;
            window.addEventListener("mousedown", () => ++window.mouseDowns);
          });
          await touch.down([1, "ArrowUp"]);
          await touch.up([1, "ArrowUp"]);
          await pause(100);
          assert.deepEqual(await game.evaluate(() => [window.touchRefused, window.mouseDowns]),
            [[true, true], 0]);
          assert.deepEqual(await keyLog(game), ["keydown ArrowUp", "keyup ArrowUp"]);
        });

        test("Fire loads the Sparks sheet", async () => {
          assert.ok(!printed(game).includes(kSparksLine));
          await touch.down([1, "KeyX"]);
          await pause(100);
          await touch.up([1, "KeyX"]);
          assert.ok(await waitForLine(game, kSparksLine, { timeout: 3000 }), "no Sparks line");
          assert.equal(printed(game).filter((text) => text === kSparksLine).length, 1);
          assert.deepEqual(await keyLog(game), ["keydown KeyX", "keyup KeyX"]);
        });

        test("holding Right walks the player more than a tile right", async () => {
          const start = await playerAt(game);
          assert.ok(start.pixels > 0, "the player is not found");
          await touch.down([1, "ArrowRight"]);
          const end = await waitForPlayer(game, (at) => at.x - start.x > 32);
          await touch.up([1, "ArrowRight"]);
          assert.ok(end.x - start.x > 32, `player at x ${start.x}, then ${end.x}`);
          assert.deepEqual(await keyLog(game), ["keydown ArrowRight", "keyup ArrowRight"]);
        });

        test("sliding from Right to Left lets go of Right and turns the player round",
          async () => {
            const start = await playerAt(game);
            await touch.down([1, "ArrowRight"]);
            const turning = await waitForPlayer(game, (at) => at.x - start.x > 16);
            await touch.move([1, "ArrowLeft"]);
            const back = await waitForPlayer(game, (at) => turning.x - at.x > 32);
            await touch.up([1, "ArrowLeft"]);
            assert.ok(turning.x - back.x > 32, `player at x ${turning.x}, then ${back.x}`);
            assert.deepEqual(await keyLog(game),
              ["keydown ArrowRight", "keyup ArrowRight", "keydown ArrowLeft", "keyup ArrowLeft"]);
          });

        test("Jump lifts the player", async () => {
          const ground = await playerAt(game);
          await touch.down([1, "KeyZ"]);
          const air = await waitForPlayer(game, (at) => ground.y - at.y > 16);
          await touch.up([1, "KeyZ"]);
          assert.ok(ground.y - air.y > 16,
            `player at (${ground.x}, ${ground.y}), then (${air.x}, ${air.y})`);
          assert.deepEqual(await keyLog(game), ["keydown KeyZ", "keyup KeyZ"]);
        });

        test("Right held while another finger taps Jump does both", async () => {
          const start = await playerAt(game);
          await touch.down([1, "ArrowRight"]);
          await touch.down([1, "ArrowRight"], [2, "KeyZ"]);
          const air = await waitForPlayer(game, (at) => start.y - at.y > 16);
          await touch.up([2, "KeyZ"]);
          const end = await waitForPlayer(game, (at) => at.x - start.x > 32);
          await touch.up([1, "ArrowRight"]);
          assert.ok(start.y - air.y > 16, `player at y ${start.y}, then ${air.y}`);
          assert.ok(end.x - start.x > 32, `player at x ${start.x}, then ${end.x}`);
          assert.deepEqual(await keyLog(game),
            ["keydown ArrowRight", "keydown KeyZ", "keyup KeyZ", "keyup ArrowRight"]);
        });
      });
    });

    describe("a desktop", () => {
      test("shows the game at the largest whole multiple that fits, without touch controls, " +
        "and refits", async () => {
        const cases = [
          { width: 1920, height: 1080, shown: { width: 1280, height: 960 } },
          { width: 1366, height: 768, shown: { width: 960, height: 720 } },
          { width: 800, height: 600, shown: { width: 640, height: 480 } },
          // Below twice the size: the largest 4:3 that fits.
          { width: 500, height: 400, shown: null },
        ];
        const game = await open({ width: 1920, height: 1080 });
        for (const { width, height, shown: whole } of cases) {
          const name = `${width}x${height}`;
          await game.setViewport({ width, height });
          assert.deepEqual(await game.evaluate(() => [innerWidth, innerHeight]), [width, height],
            `${name}: the viewport`);
          const stage = await game.evaluate(() =>
            document.getElementById("stage").getBoundingClientRect().toJSON());
          const side = Math.floor(Math.min(stage.width, stage.height * 4 / 3) / 4) * 4;
          const shown = whole ?? { width: side, height: side * 3 / 4 };
          await waitFor(game, (w) => document.getElementById("canvas")
            .getBoundingClientRect().width === w, { timeout: 2000, args: [shown.width] })
            .catch(() => {});
          const at = await geometry(game);
          assert.deepEqual({ width: at.canvas.width, height: at.canvas.height }, shown, name);
          assert.deepEqual(at.buffer, { width: 640, height: 480 }, name);
          assert.deepEqual(at.controls, [], name);
          assert.ok(at.scrollWidth <= width, name);
        }
        assert.deepEqual(game.errors, []);
        await game.close();
      });

      test("the first Escape in fullscreen only leaves it; the next one quits", async () => {
        const game = await open({ width: 1366, height: 768 });
        await game.evaluate(() => document.addEventListener("fullscreenchange", () => {
          if (document.fullscreenElement === null) window.heardLeavingAt = performance.now();
        }));
        await game.click("#fullscreen");
        await waitFor(game, () => document.fullscreenElement?.id === "stage", { timeout: 2000 });
        assert.ok(await game.evaluate(() => ["canvas", "pad", "actions"]
          .every((id) => document.fullscreenElement.contains(document.getElementById(id)))));
        // A headless browser passes Escape to the page in fullscreen; this one is held
        // long enough to repeat.
        await game.keyDown("Escape");
        await game.keyDown("Escape");
        await game.keyUp("Escape");
        await waitFor(game, () => document.fullscreenElement === null, { timeout: 2000 });
        assert.ok(await drawsMore(game), "the game stopped on leaving fullscreen");
        // A desktop browser leaves fullscreen on Escape itself; a keydown that comes just
        // after is the same press.
        await game.evaluate(() => { window.heardLeavingAt = undefined; });
        await game.click("#fullscreen");
        await waitFor(game, () => document.fullscreenElement !== null, { timeout: 2000 });
        await game.evaluate(async () => {
          await document.exitFullscreen();
          for (const type of ["keydown", "keyup"]) {
            window.dispatchEvent(new KeyboardEvent(type,
              { key: "Escape", code: "Escape", bubbles: true }));
          }
        });
        assert.ok(await drawsMore(game), "the game stopped on an Escape just after fullscreen");
        assert.deepEqual(await keyLog(game), []);
        assert.deepEqual(await game.evaluate(() => [document.getElementById("canvas").width,
          document.getElementById("canvas").height]), [640, 480]);

        // A quarter of a second after the page heard it left fullscreen (WebKit tells it a
        // while after), an Escape is a new press.
        await waitFor(game, () => performance.now() - (window.heardLeavingAt ?? Infinity) > 300);
        await game.keyDown("Escape");
        await game.keyUp("Escape");
        const ended = await waitFor(game, hasEnded, { timeout: 5000 }).catch(() => false);
        const state = await game.evaluate(() =>
          `fullscreen ${document.fullscreenElement !== null}, focus ${document.hasFocus()}`);
        assert.deepEqual(await keyLog(game), ["keydown Escape", "keyup Escape"], state);
        assert.ok(ended, `the game did not end (${state})`);
        assert.deepEqual(game.errors, []);
        await game.close();
      });
    });

    test("a phone's slow CPU: under 20 times throttling the page answers and frames go on",
      { skip: only(engine, "chromium", kChromiumOnly("CPU throttling")) }, async () => {
        const game = await open({ width: 390, height: 844, ...kPhone });
        const client = await game.page.createCDPSession();
        await client.send("Emulation.setCPUThrottlingRate", { rate: 20 });
        const frames = await game.evaluate(() => window.vantorelProbe.frames);
        let slowest = 0;
        for (let asked = 0; asked < 5; ++asked) {
          const at = Date.now();
          await game.evaluate(() => document.getElementById("status").textContent);
          slowest = Math.max(slowest, Date.now() - at);
          await pause(300);
        }
        const drawn = (await game.evaluate(() => window.vantorelProbe.frames)) - frames;
        await client.send("Emulation.setCPUThrottlingRate", { rate: 1 });
        assert.ok(drawn >= 5, `${drawn} frames in two seconds`);
        assert.ok(slowest < 1500, `the page took ${slowest} ms to answer`);
        assert.deepEqual(game.errors, []);
        await game.close();
      });

    describe("a gamepad", () => {
      // A standard pad the page finds through navigator.getGamepads, before its own scripts.
      const kFakePad = `
        window.fakePad = { index: 0, id: "Fake standard pad", mapping: "standard",
          connected: false, timestamp: 0, axes: [0, 0, 0, 0],
          buttons: Array.from({ length: 17 },
            () => ({ pressed: false, touched: false, value: 0 })) };
        navigator.getGamepads = () =>
          [window.fakePad.connected ? window.fakePad : null, null, null, null];
        window.padEvent = (type) => {
          window.fakePad.connected = type === "gamepadconnected";
          const event = new Event(type);
          event.gamepad = window.fakePad;
          window.dispatchEvent(event);
        };`;
      // Each on a new game, from the player's place at the start.
      let game;
      beforeEach(async () => {
        game = await open({ width: 800, height: 600 }, kFakePad);
      });
      afterEach(async () => {
        await game?.close();
      });

      // Holds the buttons given (by index) and puts the left stick at axes, sends the event
      // if any, then waits three display frames.
      async function setPad(tab, buttons = [], axes = [0, 0], event = null) {
        await tab.evaluate(async (buttons, axes, event) => {
          for (const [index, button] of window.fakePad.buttons.entries()) {
            button.pressed = buttons.includes(index);
            button.value = button.pressed ? 1 : 0;
          }
          window.fakePad.axes = [...axes, 0, 0];
          if (event) window.padEvent(event);
          for (let frame = 0; frame < 3; ++frame)
            await new Promise((done) => requestAnimationFrame(done));
        }, buttons, axes, event);
      }

      test("its d-pad, stick and face buttons are the game's keys, one event per change",
        async () => {
          const up = [0, -0.8];
          // [what, buttons held, left stick, event, the key events the change makes]
          const steps = [
            ["connected, nothing held", [], [0, 0], "gamepadconnected", []],
            ["d-pad right", [15], [0, 0], null, ["keydown ArrowRight"]],
            ["d-pad right and the stick a little right", [15], [0.3, 0], null, []],
            ["the stick past half way right", [], [0.7, 0], null, []],
            ["the stick back under half way, over a third", [], [0.4, 0], null, []],
            ["the stick under a third", [], [0.3, 0], null, ["keyup ArrowRight"]],
            ["the stick up", [], up, null, ["keydown ArrowUp"]],
            ["up and the bottom button", [0], up, null, ["keydown KeyZ"]],
            ["and the left face button", [0, 2], up, null, ["keydown KeyX"]],
            ["and the right face button too", [0, 1, 2], up, null, []],
            ["the left face button let go", [0, 1], up, null, []],
            ["the right face button let go", [0], up, null, ["keyup KeyX"]],
            ["d-pad left and down", [0, 13, 14], up, null,
              ["keydown ArrowDown", "keydown ArrowLeft"]],
            ["disconnected while holding", [0, 13, 14], [0, 0], "gamepaddisconnected",
              ["keyup ArrowUp", "keyup KeyZ", "keyup ArrowDown", "keyup ArrowLeft"]],
          ];
          await keyLog(game);
          for (const [what, buttons, axes, event, keys] of steps) {
            await setPad(game, buttons, axes, event);
            assert.deepEqual((await keyLog(game)).sort(), [...keys].sort(), what);
          }
        });

      test("d-pad right walks the player right, the bottom button jumps, disconnecting stops it",
        async () => {
          await setPad(game, [], [0, 0], "gamepadconnected");
          const start = await playerAt(game);
          await setPad(game, [15]);
          const walked = await waitForPlayer(game, (at) => at.x - start.x > 32);
          assert.ok(walked.x - start.x > 32, `player at x ${start.x}, then ${walked.x}`);
          // Let go and standing still, on the ground: the way right steps down, and a busy
          // machine may see the jump only once the player has walked off the step.
          await setPad(game);
          let last = walked;
          const rest = await waitForPlayer(game, (at) => {
            const still = Math.abs(at.x - last.x) < 0.5 && Math.abs(at.y - last.y) < 0.5;
            last = at;
            return still;
          });
          await setPad(game, [0]);
          const air = await waitForPlayer(game, (at) => rest.y - at.y > 16);
          assert.ok(rest.y - air.y > 16, `player at y ${rest.y}, then ${air.y}`);
          await setPad(game, [15, 0]);
          await setPad(game, [15, 0], [0, 0], "gamepaddisconnected");
          // Let go, the player lands and slides to a halt; how many frames that takes in
          // real time depends on how busy the machine is.
          let stopped = await playerAt(game);
          let still = stopped;
          for (let tries = 0; tries < 20; ++tries) {
            await pause(300);
            [stopped, still] = [still, await playerAt(game)];
            if (Math.abs(still.x - stopped.x) < 1 && Math.abs(still.y - stopped.y) < 1) break;
          }
          assert.ok(Math.abs(still.x - stopped.x) < 1,
            `player still moving: x ${stopped.x}, then ${still.x}`);
          assert.deepEqual(game.errors, []);
        });

      test("a key held on the keyboard and the pad stays down until both let go", async () => {
        await setPad(game, [], [0, 0], "gamepadconnected");
        await keyLog(game);
        const keyDown = () => game.keyDown("ArrowRight");
        const keyUp = () => game.keyUp("ArrowRight");
        const steps = [
          { what: "keyboard Right", act: keyDown, keys: ["keydown ArrowRight"] },
          { what: "and the d-pad", act: () => setPad(game, [15]), keys: [] },
          { what: "keyboard let go", act: keyUp, keys: [] },
          { what: "keyboard again", act: keyDown, keys: [] },
          { what: "d-pad let go", act: () => setPad(game), keys: [] },
          { what: "keyboard let go last", act: keyUp, keys: ["keyup ArrowRight"] },
        ];
        for (const { what, act, keys } of steps) {
          await act();
          await pause(50);
          assert.deepEqual(await keyLog(game), keys, what);
        }
        assert.deepEqual(game.errors, []);
      });
    });
  });
}
