import { openGame, startBrowser, waitFor, pause } from "./browser.mjs";
const session = await startBrowser("webkit");
try {
  const game = await openGame(session, { prepare: (tab) => tab.beforeLoad(`
    window.seen = [];
    for (const type of ["keydown", "keyup"]) window.addEventListener(type, (e) => seen.push(type + " " + e.code + (e.repeat ? " repeat" : "") + " fs=" + !!document.fullscreenElement + " t=" + performance.now().toFixed(0)), true);
    for (const type of ["blur", "focus"]) window.addEventListener(type, () => seen.push(type + " t=" + performance.now().toFixed(0)), true);
    document.addEventListener("fullscreenchange", () => seen.push("fullscreenchange " + !!document.fullscreenElement + " t=" + performance.now().toFixed(0)));
  `) });
  await game.setViewport({ width: 1366, height: 768 });
  await game.click("#fullscreen");
  await waitFor(game, () => document.fullscreenElement?.id === "stage", { timeout: 2000 });
  await game.keyDown("Escape");
  await game.keyDown("Escape");
  await game.keyUp("Escape");
  await pause(1000);
  console.log(await game.evaluate(() => window.seen));
} finally { await session.close(); }
