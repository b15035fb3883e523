// The two clipboard exports. Safari copies a picture only when clipboard.write runs inside the
// click and is handed a Promise of the blob, so the write starts first and the PNG follows.
// Where the browser refuses, the picture is offered as a download instead, and the page says so.
function pngBlob(bytes) {
  return new Blob([bytes], { type: 'image/png' });
}

function download(blob, fileName) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = fileName;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// Puts the PNG that `makeBytes` (sync or async) yields on the clipboard; resolves to true when
// the clipboard took it, otherwise downloads it and resolves to false.
export function copyPng(makeBytes, fileName, say, messages) {
  const blob = Promise.resolve().then(makeBytes).then(pngBlob);
  let written;
  try {
    written = navigator.clipboard.write([new ClipboardItem({ 'image/png': blob })]);
  } catch (error) {
    written = Promise.reject(error);
  }
  return written.then(() => {
    say(messages.copied);
    return true;
  }, async () => {
    download(await blob, fileName);
    say(`${messages.clipboardRefused}. ${messages.offeredAsDownload}`);
    return false;
  });
}

// The program's area as RGBA pixels at layout size, read from the screen through the browser's
// capture prompt (the user picks this tab). The desktop edition reads the screen as well.
export async function captureArea(stage, width, height) {
  const stream = await navigator.mediaDevices.getDisplayMedia({ video: true, audio: false, preferCurrentTab: true });
  try {
    const video = document.createElement('video');
    video.srcObject = stream;
    video.muted = true;
    await video.play();
    await new Promise((resolve) => requestAnimationFrame(resolve));
    const box = stage.getBoundingClientRect();
    const scaleX = video.videoWidth / window.innerWidth;
    const scaleY = video.videoHeight / window.innerHeight;
    const canvas = new OffscreenCanvas(width, height);
    const context = canvas.getContext('2d');
    context.imageSmoothingEnabled = true;
    context.drawImage(video, box.left * scaleX, box.top * scaleY, box.width * scaleX, box.height * scaleY,
      0, 0, width, height);
    return context.getImageData(0, 0, width, height).data;
  } finally {
    for (const track of stream.getTracks()) track.stop();
  }
}
