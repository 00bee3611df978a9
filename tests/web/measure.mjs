// Measures the browser build in each engine (browser.mjs), side by side: the download, the
// publish folder, the time from navigation to the first drawn frame (on a first visit, and
// on a visit the service worker answers from its cache), and the work of a frame (events,
// update, draw, present) over 600 frames; in the engines that have WebGL, the frames again
// with WebGL taken away, as the game draws where a browser has none. Run by
// tools/web_benchmark.sh.
//
// VANTOREL_WEB_BASELINE=FOLDER serves another build beside this one (an older page, say)
// and takes the first visits of the two in turns, so that a busy machine slows both alike.
import { readdirSync, statSync } from "node:fs";
import { join } from "node:path";

import { serve } from "../../web/serve.mjs";
import { engines, kHideWebGL, openGame, startBrowser, waitForFrames, webDir } from "./browser.mjs";

const kLoads = Number(process.env.VANTOREL_WEB_LOADS ?? 15);
const kFrames = 600;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const ms = (value) => `${value.toFixed(0)} ms`;
const us = (value) => `${(value * 1000).toFixed(0)} µs`;

const files = ["vantorel.js", "vantorel.wasm", "vantorel.data"];
const sizes = files.map((file) => statSync(join(webDir, file)).size);
const total = sizes.reduce((a, b) => a + b, 0);
console.log(`Download: ${files.map((f, i) => `${f} ${sizes[i]} B`).join(", ")}; ` +
  `together ${total} B = ${(total / 1048576).toFixed(2)} MiB`);

const site = readdirSync(webDir).map((file) => statSync(join(webDir, file)).size);
const siteTotal = site.reduce((a, b) => a + b, 0);
console.log(`Publish folder: ${site.length} files, ${siteTotal} B = ` +
  `${(siteTotal / 1048576).toFixed(2)} MiB`);

const spread = (times) => `${ms(median(times))} (${ms(Math.min(...times))}–` +
  `${ms(Math.max(...times))}, ${times.length} loads)`;

// Each first visit in a browser of its own, or a context of its own: nothing kept from the
// one before.
async function firstVisit(session, url) {
  const tab = await openGame(session, { url, isolated: true });
  const at = await tab.evaluate(() => window.vantorelProbe.firstFrameAt);
  await tab.close();
  return at;
}

// Visits after the first, answered by the service worker (which still asks the server for a
// newer build first), in one browser context.
async function keptVisits(session) {
  const tab = await openGame(session, { isolated: true });
  await tab.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  const times = [];
  for (let load = 0; load < kLoads; ++load) {
    await tab.evaluate(() => { window.vantorelLeaving = true; });
    await tab.reload();
    await waitForFrames(tab, 1);
    times.push(await tab.evaluate(() => window.vantorelProbe.firstFrameAt));
  }
  await tab.close();
  return times;
}

async function frameWork(session, hideWebGL) {
  const tab = await openGame(session,
    { prepare: hideWebGL ? (each) => each.beforeLoad(kHideWebGL) : null });
  const webgl = await tab.evaluate(() =>
    document.createElement("canvas").getContext("webgl") !== null);
  await waitForFrames(tab, kFrames + 1, 120000);
  const work = (await tab.evaluate(() => window.vantorelProbe.work)).slice(0, kFrames);
  const errors = [...tab.errors];
  await tab.close();
  const sorted = [...work].sort((a, b) => a - b);
  return { webgl, errors, text: `${us(median(work))} median, ` +
    `${us(sorted[Math.floor(work.length * 0.9)])} at the 90th percentile, ` +
    `${us(sorted[sorted.length - 1])} longest` };
}

const rows = [];
const baseline = process.env.VANTOREL_WEB_BASELINE
  ? await serve(process.env.VANTOREL_WEB_BASELINE) : null;
try {
  for (const engine of engines) {
    const session = await startBrowser(engine);
    try {
      const firstVisits = [];
      const baselineVisits = [];
      for (let load = 0; load < kLoads; ++load) {
        if (baseline) baselineVisits.push(await firstVisit(session, baseline.url));
        firstVisits.push(await firstVisit(session, session.url));
      }
      rows.push([engine, "first visit, to the first drawn frame", spread(firstVisits)]);
      if (baseline) {
        rows.push([engine, "first visit to the baseline, in turns", spread(baselineVisits)]);
        const more = median(firstVisits.map((at, load) => at - baselineVisits[load]));
        rows.push([engine, "this build against the baseline, median difference", ms(more)]);
      }
      // A page without a service worker (an older build) has no such figure.
      if (readdirSync(webDir).includes("sw.js")) {
        rows.push([engine, "visit from the cache, to the first drawn frame",
          spread(await keptVisits(session))]);
      }
      // Where the engine has WebGL, again without it.
      for (const hideWebGL of [false, true]) {
        const work = await frameWork(session, hideWebGL);
        rows.push([engine, `frame work, ${work.webgl ? "WebGL" : "software renderer, no WebGL"}` +
          `, ${kFrames} frames`, work.text]);
        if (work.errors.length > 0)
          rows.push([engine, "errors in the page", work.errors.join("; ")]);
        if (!work.webgl) break;
      }
    } finally {
      await session.close();
    }
  }
} finally {
  baseline?.server.close();
}
console.log("\n| Engine | Figure | Measured |\n|---|---|---|");
for (const [engine, what, value] of rows) console.log(`| ${engine} | ${what} | ${value} |`);
