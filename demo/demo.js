// The demo page: shows what it sees of the shell, greets through the bridge when one is present,
// and checks in with the demo server once loaded.
"use strict";

const bridge = () => window.__ORVANTA__ && window.__ORVANTA__.core;

function describe() {
  document.getElementById("address").textContent = location.href;
  document.getElementById("size").textContent = `${innerWidth} × ${innerHeight}`;
  document.getElementById("bridge").textContent = bridge()
    ? "present: running inside the Orvanta shell"
    : "absent: this is an ordinary browser tab";
}

async function greet(event) {
  event.preventDefault();
  const message = document.getElementById("greet-msg");
  const core = bridge();
  if (!core) {
    message.textContent = "No shell bridge here, so there is no one to greet you.";
    return;
  }
  try {
    message.textContent = await core.invoke("greet", {
      name: document.getElementById("greet-input").value,
    });
  } catch (error) {
    message.textContent = `Refused: ${error}`;
  }
}

// The server may answer the check-in by asking the window to close, as a user would.
async function checkIn() {
  const report = {
    href: location.href,
    innerWidth,
    innerHeight,
    title: document.title,
    timeOrigin: performance.timeOrigin,
    historyLength: history.length,
    bridge: Boolean(bridge()),
  };
  try {
    const response = await fetch("/demo/checkin", {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(report),
    });
    const answer = await response.json();
    if (answer.close) window.close();
  } catch (error) {
    console.warn("demo check-in failed", error);
  }
}

document.addEventListener("DOMContentLoaded", () => {
  describe();
  addEventListener("resize", describe);
  document.getElementById("greet-form").addEventListener("submit", greet);
});
addEventListener("load", checkIn);
