const { invoke } = window.__ORVANTA__.core;

let greetInputEl;
let greetMsgEl;

async function greet() {
  // Set as plain text, not markup: a name holding a tag must show literally.
  greetMsgEl.textContent = await invoke("greet", { name: greetInputEl.value });
}

window.addEventListener("DOMContentLoaded", () => {
  greetInputEl = document.querySelector("#greet-input");
  greetMsgEl = document.querySelector("#greet-msg");
  document.querySelector("#greet-form").addEventListener("submit", (e) => {
    e.preventDefault();
    greet();
  });
});
