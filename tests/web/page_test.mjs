// The simulator's page in a real browser (the distribution's Chromium, driven
// by playwright-core): the rear display's canvas shows the pixels of the
// picture --screens took at the same virtual instant; "Power cut" ends the
// run as a power cut; "Restart" runs the update again on what the cut left,
// to completion.
//
//   node page_test.mjs QUOR_SIM DEMO_CARD WORK_DIR
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { chromium } from "playwright-core";

const [sim, demoCard, work] = process.argv.slice(2);
if (!sim || !demoCard || !work) {
  console.error("usage: node page_test.mjs QUOR_SIM DEMO_CARD WORK_DIR");
  process.exit(2);
}
fs.rmSync(work, { recursive: true, force: true });
fs.mkdirSync(work, { recursive: true });
const screens = path.join(work, "screens");

function fail(message) {
  console.error(`FAIL: ${message}`);
  process.exitCode = 1;
  throw new Error(message);
}

function findChromium() {
  if (process.env.QUOR_CHROMIUM) return process.env.QUOR_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch (e) { /* next */ }
  }
  fail("no chromium on PATH (set QUOR_CHROMIUM)");
}

const child = spawn(sim, ["--card", demoCard, "--card-out", path.join(work, "card.img"),
  "--screens", screens, "--web=0", "--quiet"], { stdio: ["ignore", "pipe", "pipe"] });
let stderr = "", stdout = "";
child.stdout.on("data", (d) => { stdout += d; });
const address = await new Promise((resolve, reject) => {
  child.stderr.on("data", (d) => {
    stderr += d;
    const m = stderr.match(/http:\/\/127\.0\.0\.1:\d+\//);
    if (m) resolve(m[0]);
  });
  child.on("exit", (code) => reject(new Error(`quor-sim ended (${code}) before serving: ${stderr}`)));
  setTimeout(() => reject(new Error("no address from quor-sim")), 10000);
});

const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync"];
const browser = await chromium.launch({ executablePath: findChromium(), args });
try {
  const page = await browser.newPage({ viewport: { width: 1500, height: 1000 } });
  page.setDefaultTimeout(60000);
  await page.goto(address);
  await page.selectOption("#sel-pace", "x10");

  // The install screen: the co-processor's images are being written.
  await page.waitForFunction(() => Number(document.getElementById("stage").textContent) >= 5);
  await page.waitForTimeout(300);
  await page.screenshot({ path: path.join(work, "page-mid-update.png") });

  // Held still, the canvas against the picture of the same instant.
  await page.click("#btn-pause");
  await page.waitForFunction(() => document.getElementById("runstate").textContent === "paused");
  await page.waitForTimeout(500);
  const shown = await page.evaluate(() => {
    const c = document.getElementById("back");
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    return { ms: Number(c.dataset.ms), grey: Array.from(d.filter((_, i) => i % 4 === 0)) };
  });
  const stamp = (name) => Number(name.match(/^back-(\d+\.\d+)ms\.png$/)?.[1]);
  const pictures = fs.readdirSync(screens).filter((f) => stamp(f) === shown.ms);
  if (pictures.length !== 1) fail(`no picture of the rear display at ${shown.ms} ms`);
  const png = fs.readFileSync(path.join(screens, pictures[0])).toString("base64");
  const fromPng = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width; c.height = img.height;
    const ctx = c.getContext("2d");
    ctx.drawImage(img, 0, 0);
    const d = ctx.getImageData(0, 0, c.width, c.height).data;
    const scale = img.width / 160, out = [];
    for (let y = 0; y < 80; y++)
      for (let x = 0; x < 160; x++)
        out.push(d[4 * ((y * scale + (scale >> 1)) * img.width + x * scale + (scale >> 1))]);
    return out;
  }, png);
  let differ = 0, lit = 0;
  for (let i = 0; i < fromPng.length; i++) {
    if (fromPng[i] !== shown.grey[i]) differ++;
    if (shown.grey[i]) lit++;
  }
  if (lit === 0) fail("the rear display's canvas is dark");
  if (differ !== 0) fail(`${differ} of 12800 pixels differ from ${pictures[0]}`);
  console.log(`ok: the canvas equals ${pictures[0]} (${lit} lit pixels)`);

  await page.click("#btn-resume");
  await page.click("#btn-power-cut");
  await page.waitForFunction(() => document.getElementById("summary").textContent.includes("\"outcome\":\"power-cut\""));
  console.log("ok: the power cut ends the run as a power cut");

  await page.click("#btn-restart");
  await page.waitForFunction(() => document.getElementById("summary").textContent.includes("\"outcome\":\"completed\""),
    null, { timeout: 120000 });
  console.log("ok: the restart on what the cut left completes the update");
  const summaries = stdout.split("\n").filter((l) => l.startsWith("{\"outcome\""));
  if (summaries.length !== 2) fail(`expected two summary lines on stdout, saw ${summaries.length}`);
} finally {
  await browser.close();
  child.kill("SIGTERM");
}
