// Save recording: every game in the page is recorded as it is played, by the game's own
// recorder (web/recording_main.cpp), into a file in the page's memory. The button in the bar
// downloads it as vantorel-YYYYMMDD-HHMM.vrec, named after the game's start, while the game
// runs and after it has ended; `vantorel-replay verify` on a desktop replays it. Nothing is
// sent anywhere.

// The file's name for a game started at the given local time.
export function recordingName(start) {
  const two = (number) => String(number).padStart(2, "0");
  return `vantorel-${start.getFullYear()}${two(start.getMonth() + 1)}${two(start.getDate())}` +
    `-${two(start.getHours())}${two(start.getMinutes())}.vrec`;
}

// The button goes into the bar before the given element; the recorder's news arrives as
// "vantorel-recording" events on the window.
export function installRecording(bar, before) {
  const button = document.createElement("button");
  Object.assign(button, { id: "save-recording", type: "button", hidden: true,
    textContent: "Save recording" });
  const note = document.createElement("p");
  Object.assign(note, { id: "recording-note", hidden: true });
  bar.insertBefore(note, before);
  bar.insertBefore(button, before);

  let file = null;
  let started = null;
  window.addEventListener("vantorel-recording", ({ detail }) => {
    if (detail.state === "started") {
      ({ file } = detail);
      started = new Date();
      button.hidden = false;
    } else if (detail.state === "full") {
      note.textContent = "The recording is full: it keeps the game up to here. Play on.";
      note.hidden = false;
    }
  });

  // The file as it is now: every frame is flushed whole as it ends, so a save mid-game ends
  // at the last whole frame. The game's memory outlives its end, and the file with it.
  button.addEventListener("click", () => {
    const bytes = window.Module.FS.readFile(file);
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    link.download = recordingName(started);
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  });
}
