// The published site in each engine (browser.mjs): loading with a progress bar, a file that
// does not come, the manifest and icons, and playing offline from the service worker's
// cache, then a new build picked up. Each test serves its own copy of the site on a port of
// its own, so that it can change, slow, cut or stop it: the server does to the page what a
// slow or broken network would, the same way in every engine.
import assert from "node:assert/strict";
import { appendFileSync, cpSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer, request as httpRequest } from "node:http";
import { join } from "node:path";
import { Transform } from "node:stream";
import { after, before, describe, test } from "node:test";

import { stamp } from "../../web/stamp.mjs";
import { serve } from "../../web/serve.mjs";
import { engines, only, openGame, pause, printed, startBrowser, statusOf, waitFor,
  waitForFrames } from "./browser.mjs";

const kSheetLine = "Loading sprite: ";
const kGameFiles = ["vantorel.js", "vantorel.wasm", "vantorel.data"];

function stop(server) {
  server.closeAllConnections();
  server.close();
}

// Passes requests on to the server at target: every body at about bytesPerSecond, and a
// request for the file named cut refused by dropping the connection.
async function between(target, { bytesPerSecond = 0, cut = null } = {}) {
  const kSlice = 16 * 1024;
  const server = createServer((request, response) => {
    if (cut !== null && request.url.endsWith(`/${cut}`)) {
      request.socket.destroy();
      return;
    }
    const onward = httpRequest(new URL(request.url, target),
      { method: request.method, headers: request.headers }, (answer) => {
        response.writeHead(answer.statusCode, answer.headers);
        if (bytesPerSecond === 0) {
          answer.pipe(response);
          return;
        }
        answer.pipe(new Transform({
          transform(chunk, encoding, done) {
            const send = (from) => {
              if (from >= chunk.length) {
                done();
                return;
              }
              this.push(chunk.subarray(from, from + kSlice));
              setTimeout(() => send(from + kSlice), 1000 * kSlice / bytesPerSecond);
            };
            send(0);
          },
        })).pipe(response);
      });
    onward.on("error", () => response.destroy());
    request.pipe(onward);
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// What the page keeps: its caches and, in each, the files.
function kept(tab) {
  return tab.evaluate(async () => {
    const all = {};
    for (const name of await caches.keys()) {
      const requests = await (await caches.open(name)).keys();
      all[name] = requests.map((request) => new URL(request.url).pathname.slice(1)).sort();
    }
    return all;
  });
}

async function waitUntilKept(tab) {
  await tab.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await waitFor(tab, () => navigator.serviceWorker.controller !== null,
    { message: "the service worker to take the page" });
}

const buildOf = (folder) =>
  /const kSite = (\{.*\});/.exec(readFileSync(join(folder, "sw.js"), "utf8"))[1];

for (const engine of engines) {
  describe(engine, () => {
    let session;
    const folders = [];

    before(async () => {
      session = await startBrowser(engine);
    });

    after(async () => {
      await session?.close();
      for (const folder of folders) rmSync(folder, { recursive: true, force: true });
    });

    function copySite() {
      const folder = session.copySite();
      folders.push(folder);
      return folder;
    }

    test("the bar counts the download up to the whole, then gives way to the game", async () => {
      const { server, url } = await serve(copySite());
      // About two seconds for the 1.4 MiB.
      const slow = await between(url, { bytesPerSecond: 800 * 1024 });
      try {
        const game = await openGame(session, { url: slow.url, isolated: true,
          prepare: (tab) => tab.beforeLoad(() => {
            window.barSeen = [];
            new MutationObserver(() => {
              const bar = document.getElementById("progress");
              if (bar) window.barSeen.push({ value: bar.value, hidden: bar.hidden,
                text: document.getElementById("status").textContent });
            }).observe(document,
              { subtree: true, childList: true, characterData: true, attributes: true });
          }) });
        const seen = await game.evaluate(() => window.barSeen);
        const counting = seen.filter((s) => /^Loading… \d+ %$/.test(s.text));
        assert.ok(counting.some((s) => s.value > 0.05 && s.value < 0.95),
          `no part-way figure: ${JSON.stringify(counting.slice(0, 5))}`);
        const values = counting.map((s) => s.value);
        assert.deepEqual(values, [...values].sort((a, b) => a - b), "the bar went back");
        assert.equal(await game.evaluate(() => document.getElementById("progress").hidden), true);
        assert.equal(await statusOf(game), "");
        assert.deepEqual(game.errors, []);
        await game.close();
      } finally {
        stop(slow.server);
        stop(server);
      }
    });

    test("a file that does not come, or comes garbled, is named within five seconds",
      async () => {
        const site = copySite();
        const cases = [
          ...kGameFiles.map((file) =>
            ({ file, how: "missing", says: "the server answered 404 Not Found" })),
          { file: "vantorel.wasm", how: "cut off", says: "the network failed" },
          { file: "vantorel.wasm", how: "garbled", says: "it is not a WebAssembly module" },
        ];
        const { server, url } = await serve(site);
        try {
          for (const { file, how, says } of cases) {
            const moved = join(site, `${file}.away`);
            cpSync(join(site, file), moved);
            if (how === "missing") rmSync(join(site, file));
            if (how === "garbled") writeFileSync(join(site, file), "<p>Not here</p>");
            const cutting = how === "cut off" ? await between(url, { cut: file }) : null;
            const started = Date.now();
            const tab = await openGame(session,
              { url: cutting?.url ?? url, isolated: true, frames: 0 });
            try {
              await waitFor(tab, (file) => document.getElementById("status").textContent
                .startsWith(`Could not load ${file}`), { timeout: 5000, args: [file] })
                .catch(async () =>
                  assert.fail(`${file} ${how}: the page says "${await statusOf(tab)}"`));
              assert.ok(Date.now() - started < 5000);
              assert.equal(await statusOf(tab), `Could not load ${file}: ${says}. Try again`,
                `${file} ${how}`);
            } finally {
              await tab.close();
              if (cutting) stop(cutting.server);
              cpSync(moved, join(site, file));
            }
          }
        } finally {
          stop(server);
        }
      });

    test("the page links a manifest that makes the game installable, with icons of 192 and " +
      "512 pixels", async () => {
      const site = copySite();
      const { server, url } = await serve(site);
      try {
        const game = await openGame(session, { url, isolated: true });
        const { href, data } = await game.evaluate(async () => {
          const link = document.querySelector("link[rel=manifest]");
          return { href: link.href, data: await (await fetch(link.href)).json() };
        });
        assert.equal(data.name, "Vantorel");
        assert.equal(data.short_name, "Vantorel");
        assert.equal(data.display, "fullscreen");
        assert.equal(data.orientation, "landscape");
        assert.equal(new URL(data.start_url, href).href, url);
        for (const [index, side] of [192, 512].entries()) {
          const icon = data.icons[index];
          assert.equal(icon.sizes, `${side}x${side}`);
          // A PNG's width and height are the first two words of its header chunk.
          const png = readFileSync(join(site, icon.src));
          assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [side, side], icon.src);
        }
        assert.deepEqual(game.errors, []);
        await game.close();
      } finally {
        stop(server);
      }
    });

    test("the browser reads the manifest without errors and finds the page installable",
      { skip: only(engine, "chromium",
        "only Chromium says what it makes of a manifest (DevTools protocol)") },
      async () => {
        const { server, url } = await serve(copySite());
        try {
          // Not in a context of its own: Chromium installs nothing from an incognito one.
          const game = await openGame(session, { url });
          await waitUntilKept(game);
          const client = await game.page.createCDPSession();
          const manifest = await client.send("Page.getAppManifest");
          assert.deepEqual(manifest.errors, []);
          const { installabilityErrors } = await client.send("Page.getInstallabilityErrors");
          assert.deepEqual(installabilityErrors, []);
          assert.deepEqual(game.errors, []);
          await game.close();
        } finally {
          stop(server);
        }
      });

    test("after one visit the game starts offline; after a new build, the next visit gets it",
      async () => {
        const site = copySite();
        let { server, url } = await serve(site);
        const port = Number(new URL(url).port);
        const game = await openGame(session, { url, isolated: true,
          prepare: (tab) => tab.beforeLoad(() => {
            window.updateChecks = 0;
            // Not in the blank page a new tab starts with.
            if (!window.ServiceWorkerRegistration) return;
            const update = ServiceWorkerRegistration.prototype.update;
            ServiceWorkerRegistration.prototype.update = function (...args) {
              ++window.updateChecks;
              return update.apply(this, args);
            };
          }) });
        try {
          await waitUntilKept(game);
          const first = JSON.parse(buildOf(site));
          assert.deepEqual(await kept(game), { [`vantorel-${first.build}`]: first.files });
          assert.ok(first.files.includes("vantorel.wasm") && first.files.includes("index.html"));

          // With nothing new on the server, the browser's own check for a new worker (which
          // Firefox takes a second over) is not waited for.
          await game.evaluate(() => { window.vantorelLeaving = true; });
          await game.reload();
          await waitForFrames(game, 1);
          assert.equal(await game.evaluate(() => window.updateChecks), 0);

          // The server gone: nothing answers on its port.
          stop(server);
          const before = game.lines.length;
          await game.evaluate(() => { window.vantorelLeaving = true; });
          await game.reload();
          await waitForFrames(game, 1);
          const lines = () =>
            printed(game).slice(before).filter((text) => text.startsWith(kSheetLine));
          for (let waited = 0; lines().length < 8 && waited < 3000; waited += 50) await pause(50);
          assert.equal(lines().length, 8, lines().join("\n"));
          assert.deepEqual(game.errors, []);

          // A new build published: one file changed, the site stamped again.
          appendFileSync(join(site, "vantorel.js"), "\nwindow.vantorelRebuilt = true;\n");
          const second = stamp(site);
          assert.notEqual(second, first.build);
          ({ server } = await serve(site, port));
          await game.goto(url);
          await waitFor(game, () => window.vantorelRebuilt === true,
            { timeout: 15000, message: "the new build" });
          await waitForFrames(game, 1);
          assert.deepEqual(Object.keys(await kept(game)), [`vantorel-${second}`]);
          assert.deepEqual(game.errors, []);
        } finally {
          await game.close();
          stop(server);
        }
      });
  });
}
