// The three browser engines the page is played in, behind one small interface, shared by
// the browser tests and the measurements:
//   chromium  Debian's Chromium, headless, through puppeteer-core (DevTools protocol)
//   firefox   Debian's Firefox ESR, headless, through puppeteer-core (WebDriver BiDi)
//   webkit    WebKitGTK's MiniBrowser through WebKitWebDriver (classic W3C WebDriver, with
//             selenium-webdriver) on an Xvfb of its own, as WebKitGTK has no headless mode
// VANTOREL_ENGINES (say "firefox" or "chromium,webkit") narrows the engines the tests run.
//
// Classic WebDriver has no scripts run ahead of a page's own and no console: for WebKit the
// site is served from a copy whose index.html first loads a script from a small server of
// the session's own (the console recorder, the frame probe and what the test puts before
// the page), and the page's console lines come back to that server as beacons. Being on
// another origin, the script is never kept by the service worker, and is there offline.
import { spawn } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";
import { Builder, By, Key } from "selenium-webdriver";

import { serve } from "../../web/serve.mjs";
import { stamp } from "../../web/stamp.mjs";

const here = dirname(fileURLToPath(import.meta.url));
export const repository = resolve(here, "../..");
export const webDir = resolve(process.env.VANTOREL_WEB_DIR ?? join(repository, "build-web/site"));
const probeScript = readFileSync(join(here, "frame_probe.js"), "utf8");

export const kAllEngines = ["chromium", "firefox", "webkit"];

export const engines = (process.env.VANTOREL_ENGINES ?? kAllEngines.join(","))
  .split(/[\s,]+/).filter((name) => name !== "");
for (const name of engines) {
  if (!kAllEngines.includes(name)) throw new Error(`no engine "${name}" (${kAllEngines})`);
}

// Put before the page, takes WebGL away, as a browser without it (or with it blocked) has
// none: the game draws through SDL's software renderer.
export const kHideWebGL = `{
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
    return type.startsWith("webgl") || type === "experimental-webgl"
      ? null : getContext.call(this, type, ...rest);
  };
}`;

// Why an engine cannot run a test, for node:test's skip: { skip: only(engine, "chromium",
// "touch emulation is Chromium's alone") } runs the test in Chromium and names the reason
// in the others.
export function only(engine, wanted, reason) {
  const wantedList = Array.isArray(wanted) ? wanted : [wanted];
  return wantedList.includes(engine) ? false : `${engine}: ${reason}`;
}

const kMiniBrowser = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
// Large enough for the biggest desktop the tests try, with the window's own bar.
const kWebKitScreen = "2048x1280x24";
// The longest a page load, a script or a new session may take WebKitWebDriver.
const kWebDriverWait = 60000;

// Xvfb picks a free display and writes its number on descriptor 3.
export function startXvfb(screen = "1280x800x24") {
  return new Promise((done, fail) => {
    const server = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"],
      { stdio: ["ignore", "ignore", "ignore", "pipe"] });
    server.once("error", fail);
    let number = "";
    server.stdio[3].on("data", (chunk) => {
      number += chunk;
      if (number.includes("\n")) done({ server, display: `:${number.trim()}` });
    });
  });
}

// Ends a child, and with group set every process in its group too (a browser the driver
// started, and the browser's own processes).
function stopProcess(child, { group = false } = {}) {
  if (!child || child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((done) => {
    child.once("exit", done);
    if (group) process.kill(-child.pid, "SIGTERM");
    else child.kill();
  });
}

// --- Chromium and Firefox: puppeteer-core.

async function launchPuppeteer(engine, profile, display) {
  const windowed = display === null ? {} : { env: { ...process.env, DISPLAY: display },
    defaultViewport: null };
  if (engine === "firefox") {
    return puppeteer.launch({
      browser: "firefox",
      executablePath: process.env.FIREFOX ?? "/usr/bin/firefox-esr",
      headless: display === null,
      ...windowed,
      userDataDir: profile,
    });
  }
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    headless: display === null,
    ...windowed,
    // WebGL on the CPU, as no GPU is asked for; Chromium wants this said outright.
    args: ["--no-sandbox", "--disable-gpu", "--enable-unsafe-swiftshader", "--disable-quic",
      "--no-first-run", "--disable-background-networking", "--disable-component-update",
      "--disable-sync", "--window-size=1024,768", `--user-data-dir=${profile}`],
  });
}

// One page, as the tests use it, over a puppeteer Page.
class PuppeteerTab {
  constructor(engine, page, context) {
    this.engine = engine;
    this.page = page;
    this.context = context;
    this.lines = [];
    this.errors = [];
    page.on("console", (message) => {
      this.lines.push({ type: message.type(), text: message.text() });
      if (message.type() === "error") this.errors.push(message.text());
    });
    page.on("pageerror", (error) => this.errors.push(String(error)));
    page.on("requestfailed", (request) => this.errors.push(`failed to load ${request.url()}`));
  }

  beforeLoad(script) {
    return this.page.evaluateOnNewDocument(script);
  }

  goto(url) {
    return this.page.goto(url);
  }

  reload() {
    return this.page.reload();
  }

  evaluate(code, ...args) {
    return this.page.evaluate(code, ...args);
  }

  keyDown(code) {
    return this.page.keyboard.down(code);
  }

  keyUp(code) {
    return this.page.keyboard.up(code);
  }

  click(selector) {
    return this.page.click(selector);
  }

  async screenshot(selector) {
    return (await this.page.$(selector)).screenshot({ encoding: "base64" });
  }

  setViewport(viewport) {
    return this.page.setViewport(viewport);
  }

  async close() {
    if (this.context) await this.context.close();
    else await this.page.close();
  }
}

// --- WebKit: WebKitWebDriver and selenium-webdriver.

const kWebDriverKeys = { ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT,
  ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN, Escape: Key.ESCAPE, KeyX: "x", KeyZ: "z" };

// Runs in the page ahead of its scripts: the console and uncaught errors, sent one line a
// beacon, numbered so that the lines of one page keep their order however they arrive.
const consoleRecorder = (logUrl) => `(() => {
  const page = performance.timeOrigin;
  let line = 0;
  const send = (type, text) => navigator.sendBeacon(${JSON.stringify(logUrl)},
    JSON.stringify({ page, line: line++, type, text }));
  for (const type of ["log", "info", "warn", "error", "debug"]) {
    const before = console[type];
    console[type] = function (...args) {
      send(type, args.map(String).join(" "));
      return before.apply(this, args);
    };
  }
  window.addEventListener("error",
    (event) => send("pageerror", String(event.error ?? event.message)));
  window.addEventListener("unhandledrejection", (event) => send("pageerror", String(event.reason)));
})();
`;

class WebDriverTab {
  constructor(session) {
    this.engine = "webkit";
    this.session = session;
    // Lines of pages loaded before this tab was opened may still be on their way.
    this.openedAt = Date.now();
    this.lines = [];
    this.errors = [];
    this.order = [];
    this.scripts = [];
  }

  get driver() {
    return this.session.driver;
  }

  // Called by the session's log server.
  heard({ page, line, type, text }) {
    if (page < this.openedAt) return;
    let at = this.order.length;
    while (at > 0 && (this.order[at - 1].page > page ||
      (this.order[at - 1].page === page && this.order[at - 1].line > line))) --at;
    this.order.splice(at, 0, { page, line });
    this.lines.splice(at, 0, { type, text });
    if (type === "error" || type === "pageerror") this.errors.push(text);
  }

  beforeLoad(script) {
    this.scripts.push(typeof script === "function" ? `(${script})();` : script);
  }

  goto(url) {
    return this.driver.get(url);
  }

  reload() {
    return this.driver.navigate().refresh();
  }

  // As puppeteer's: a function is called with the arguments and its promise awaited; a
  // string is run as a script. Errors come back as errors.
  async evaluate(code, ...args) {
    const body = typeof code === "function"
      ? `return (${code}).apply(null, args);` : `return (0, eval)(${JSON.stringify(code)});`;
    const result = await this.driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const args = Array.prototype.slice.call(arguments, 0, -1);
      Promise.resolve().then(() => { ${body} }).then(
        (value) => done({ value: value === undefined ? null : value }),
        (error) => done({ error: String(error && error.stack || error) }));`, ...args);
    if (result.error !== undefined) throw new Error(result.error);
    return result.value;
  }

  async keyDown(code) {
    await this.driver.actions().keyDown(kWebDriverKeys[code]).perform();
  }

  async keyUp(code) {
    await this.driver.actions().keyUp(kWebDriverKeys[code]).perform();
  }

  async click(selector) {
    await (await this.driver.findElement(By.css(selector))).click();
  }

  async screenshot(selector) {
    return (await this.driver.findElement(By.css(selector))).takeScreenshot();
  }

  // The window is sized so that its page is the viewport asked for: the window's bar takes
  // its share, and the page hears of a new size a little after the window has it.
  async setViewport({ width, height }) {
    const window = this.driver.manage().window();
    const fits = (w, h) => innerWidth === w && innerHeight === h;
    for (let tries = 0; tries < 5; ++tries) {
      if (await this.evaluate(fits, width, height)) return;
      const outer = await window.getRect();
      const inner = await this.evaluate(() => [innerWidth, innerHeight]);
      await window.setRect({ width: outer.width + width - inner[0],
        height: outer.height + height - inner[1] });
      await waitFor(this, fits, { timeout: 2000, args: [width, height] }).catch(() => {});
    }
    throw new Error(`webkit: the page is not ${width}x${height}`);
  }

  async close() {
    this.session.tab = null;
    await this.driver.get("about:blank");
  }
}

// A busy machine once left a new session unanswered: that fails a test, not the whole run.
async function withinTime(promise, what) {
  let timer;
  const late = new Promise((_, fail) => {
    timer = setTimeout(() => fail(new Error(`waited ${kWebDriverWait} ms for ${what}`)),
      kWebDriverWait);
  });
  try {
    return await Promise.race([promise, late]);
  } finally {
    clearTimeout(timer);
  }
}

class WebKitSession {
  // On the X display given, or on an Xvfb of its own.
  async start(display) {
    this.folder = mkdtempSync(join(tmpdir(), "vantorel-webkit-site-"));
    this.tab = null;
    this.helper = createServer((request, response) => {
      // What each page of this tab runs first.
      if (request.method === "GET") {
        response.writeHead(200, { "Content-Type": "text/javascript; charset=utf-8",
          "Cache-Control": "no-store", "Cross-Origin-Resource-Policy": "cross-origin" });
        response.end([this.recorder, probeScript, ...(this.tab?.scripts ?? [])].join("\n"));
        return;
      }
      let body = "";
      request.setEncoding("utf8");
      request.on("data", (chunk) => { body += chunk; });
      request.on("end", () => {
        response.writeHead(204, { "Cross-Origin-Resource-Policy": "cross-origin" }).end();
        try {
          this.tab?.heard(JSON.parse(body));
        } catch {
          // Not one of ours.
        }
      });
    });
    await new Promise((done) => this.helper.listen(0, "127.0.0.1", done));
    const helperUrl = `http://127.0.0.1:${this.helper.address().port}/`;
    this.recorder = consoleRecorder(`${helperUrl}log`);

    cpSync(webDir, this.folder, { recursive: true });
    const index = join(this.folder, "index.html");
    writeFileSync(index, readFileSync(index, "utf8")
      .replace("<head>", `<head>\n<script src="${helperUrl}before.js"></script>`));
    stamp(this.folder);

    if (display === null) ({ server: this.xvfb, display } = await startXvfb(kWebKitScreen));
    this.display = display;
    await this.startWebDriver();
    await this.newDriver();
  }

  // WebKitWebDriver takes no port 0 and says nothing when it is ready: a free port is found,
  // the driver started on it, and asked for its status until it answers.
  async startWebDriver() {
    const probe = createServer();
    await new Promise((done) => probe.listen(0, "127.0.0.1", done));
    const port = probe.address().port;
    await new Promise((done) => probe.close(done));
    this.webDriverUrl = `http://127.0.0.1:${port}`;
    // In a process group of its own, so that no browser outlives the session even when the
    // driver could not close it.
    this.webDriver = spawn("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"],
      { env: { ...process.env, DISPLAY: this.display }, stdio: "ignore", detached: true });
    const driverGroup = -this.webDriver.pid;
    process.once("exit", () => {
      try {
        process.kill(driverGroup, "SIGTERM");
      } catch {
        // Already gone.
      }
    });
    const until = Date.now() + 20000;
    for (;;) {
      if (this.webDriver.exitCode !== null) throw new Error("WebKitWebDriver ended at start");
      try {
        if ((await fetch(`${this.webDriverUrl}/status`)).ok) return;
      } catch {
        // Not listening yet.
      }
      if (Date.now() > until) throw new Error("WebKitWebDriver did not answer");
      await pause(50);
    }
  }

  async newDriver() {
    const driver = new Builder().usingServer(this.webDriverUrl).withCapabilities({
      browserName: "MiniBrowser",
      "webkitgtk:browserOptions": { binary: process.env.WEBKIT_BROWSER ?? kMiniBrowser,
        args: ["--automation"] },
      timeouts: { pageLoad: kWebDriverWait, script: kWebDriverWait },
    }).build();
    this.driver = await withinTime(driver, "WebKitWebDriver to make a session");
  }

  async newTab({ isolated = false } = {}) {
    // WebKitWebDriver drives one page at a time: a test that failed half way leaves its page
    // open, and the next test must not fail for that.
    if (this.tab) await this.tab.close();
    // A new browser has nothing kept from the visits before.
    if (isolated) {
      await withinTime(this.driver.quit(), "WebKitWebDriver to end a session");
      await this.newDriver();
    }
    this.tab = new WebDriverTab(this);
    return this.tab;
  }

  async close() {
    await withinTime(this.driver?.quit(), "WebKitWebDriver to end a session").catch(() => {});
    await stopProcess(this.webDriver, { group: true });
    await stopProcess(this.xvfb);
    this.helper?.closeAllConnections();
    this.helper?.close();
    rmSync(this.folder, { recursive: true, force: true });
  }
}

// Starts an engine on the site (webDir) served on a port of its own: headless (WebKit on an
// Xvfb of its own), or with a window on the X display given. The session's folder is what it
// serves (for WebKit, the copy with our scripts); copySite() copies it for a test that
// changes or stops its own server.
export async function startBrowser(engine, { display = null } = {}) {
  let browserSession;
  let folder = webDir;
  if (engine === "webkit") {
    browserSession = new WebKitSession();
    try {
      await browserSession.start(display);
    } catch (error) {
      await browserSession.close();
      throw error;
    }
    folder = browserSession.folder;
  }
  const { server, url } = await serve(folder);
  const profile = mkdtempSync(join(tmpdir(), `vantorel-${engine}-`));
  let browser = null;
  try {
    if (engine !== "webkit") browser = await launchPuppeteer(engine, profile, display);
  } catch (error) {
    server.close();
    rmSync(profile, { recursive: true, force: true });
    throw error;
  }
  return {
    engine,
    url,
    browser,
    // A new tab; isolated: in a browser context of its own, with nothing kept from the
    // visits before. beforeLoad(script) on it runs the script ahead of every page it opens.
    async newTab({ isolated = false } = {}) {
      if (browserSession) return browserSession.newTab({ isolated });
      const context = isolated ? await browser.createBrowserContext() : null;
      const page = await (context ?? browser).newPage();
      return new PuppeteerTab(engine, page, context);
    },
    copySite() {
      const copy = mkdtempSync(join(tmpdir(), "vantorel-site-"));
      cpSync(folder, copy, { recursive: true });
      return copy;
    },
    async close() {
      await browser?.close().catch(() => {});
      await browserSession?.close();
      server.closeAllConnections();
      server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A tab with the frame probe, opened on the game (the session's unless a url is given) and
// left once the first frame is drawn. prepare(tab), if given, runs before the page is opened
// (to size the viewport, say, or put a script before the page's).
export async function openGame(session, { prepare = null, url = session.url, isolated = false,
  frames = 1 } = {}) {
  const tab = await session.newTab({ isolated });
  // WebKit's copy of the site loads the probe itself.
  if (session.engine !== "webkit") await tab.beforeLoad(probeScript);
  if (prepare) await prepare(tab);
  await tab.goto(url);
  if (frames > 0) await waitForFrames(tab, frames);
  return tab;
}

// Polls the condition in the page until it holds (a page between two documents is asked
// again), or fails after timeout ms with the message given.
export async function waitFor(tab, condition, { timeout = 10000, args = [], message = null } = {}) {
  const until = Date.now() + timeout;
  let last = null;
  for (;;) {
    try {
      const value = await tab.evaluate(condition, ...args);
      if (value) return value;
    } catch (error) {
      last = error;
    }
    if (Date.now() > until) {
      throw new Error(`${tab.engine}: waited ${timeout} ms for ${message ?? condition}` +
        (last ? ` (last error: ${last.message})` : ""));
    }
    await pause(50);
  }
}

export function waitForFrames(tab, count, timeout = 30000) {
  return waitFor(tab, (n) => window.vantorelProbe?.frames >= n && !window.vantorelLeaving,
    { timeout, args: [count], message: `${count} frames` });
}

// Whether the game goes on: it draws count more frames within timeout ms.
export async function drawsMore(tab, count = 4, timeout = 5000) {
  const frames = await tab.evaluate(() => window.vantorelProbe.frames);
  return waitFor(tab, (n) => window.vantorelProbe.frames >= n,
    { timeout, args: [frames + count] }).then(() => true, () => false);
}

// Clicks something that loads a new page, and waits for the new page's first frame.
export async function clickAndWaitForGame(tab, selector) {
  await tab.evaluate(() => { window.vantorelLeaving = true; });
  await tab.click(selector);
  await waitForFrames(tab, 1);
}

export const statusOf = (tab) =>
  tab.evaluate(() => document.getElementById("status").textContent);

// The lines the game printed, in order.
export const printed = (tab) => tab.lines.map((line) => line.text);

// Waits until the page has printed a line (after the first lines given, if any), at most
// timeout ms.
export async function waitForLine(tab, text, { from = 0, timeout = 5000 } = {}) {
  const until = Date.now() + timeout;
  const seen = () => printed(tab).slice(from).includes(text);
  while (!seen() && Date.now() < until) await pause(50);
  return seen();
}

// Resolves after ms of the game's own time passing in the page.
export function pause(ms) {
  return new Promise((done) => setTimeout(done, ms));
}
