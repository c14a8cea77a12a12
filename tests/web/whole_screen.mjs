// The page on a phone's screen: at 412 × 915 CSS pixels (a 19.5:9 phone, device pixel ratio 2.6,
// touch), the first menu and a song fill it edge to edge, with no black bars at the top, the
// bottom or the sides (the banner aside), and the targets are drawn where the game aims a finger.

const kPhone = {size: {width: 412, height: 915}, dpr: 2.6};
// The house banner, in CSS pixels, centred along the top of the page.
const kBanner = {width: 320, height: 50};

// What the browser's own decoder reads in the screenshot `png`: the black rows at its top and
// bottom and the black columns at its sides, each counted from its edge inward, where the banner
// does not cover them; and the colour at each point of `points` (screenshot pixels).
async function readShot(browser, png, points) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async ([data, banner, points]) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const {width, height} = image;
      const canvas = new OffscreenCanvas(width, height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const pixels = context.getImageData(0, 0, width, height).data;
      const colour = (x, y) => {
        const i = (y * width + x) * 4;
        return [pixels[i], pixels[i + 1], pixels[i + 2]];
      };
      // The banner's rectangle and a pixel of its edge's smoothing around it.
      const bannerLeft = (width - banner.width) / 2 - 1, bannerRight = (width + banner.width) / 2 + 1;
      const bare = (x, y) => (y <= banner.height + 1 && x >= bannerLeft && x < bannerRight) ||
                             Math.max(...colour(x, y)) <= 12;
      const blackRow = (y) => {
        for (let x = 0; x < width; ++x) if (!bare(x, y)) return false;
        return true;
      };
      const blackColumn = (x) => {
        for (let y = 0; y < height; ++y) if (!bare(x, y)) return false;
        return true;
      };
      const bars = {top: 0, bottom: 0, left: 0, right: 0};
      while (bars.top < height && blackRow(bars.top)) ++bars.top;
      while (bars.bottom < height && blackRow(height - 1 - bars.bottom)) ++bars.bottom;
      while (bars.left < width && blackColumn(bars.left)) ++bars.left;
      while (bars.right < width && blackColumn(width - 1 - bars.right)) ++bars.right;
      const colours = points.map((p) => colour(Math.round(p.x), Math.round(p.y)));
      return {width, height, bars, colours};
    }, [png.toString('base64'), {width: kBanner.width * kPhone.dpr, height: kBanner.height * kPhone.dpr}, points]);
  } finally {
    await page.close();
  }
}

const noBars = (bars) => bars.top === 0 && bars.bottom === 0 && bars.left === 0 && bars.right === 0;
const sizeOk = (shot) => Math.abs(shot.width - kPhone.size.width * kPhone.dpr) <= 1 &&
                         Math.abs(shot.height - kPhone.size.height * kPhone.dpr) <= 1;

// Each lane's colour, as its target shows it: red, magenta and yellow.
const kLaneColour = [
  ([r, g, b]) => r > 1.5 * Math.max(g, b),
  ([r, g, b]) => Math.min(r, b) > 1.3 * g,
  ([r, g, b]) => Math.min(r, g) > 1.5 * b,
];

// Runs the checks with `GamePage` (the tests' page of the game) and reports each with `check`;
// the screenshots go to `artefacts` as whole_menu_412x915.png and whole_game_412x915.png.
export async function wholeScreenOnAPhone(browser, GamePage, check, artefacts) {
  const game = await GamePage.open(browser, '?script=scripts/listen.txt', kPhone);
  try {
    await game.start();
    const menu = await game.waitEvent(game.screen('room1'), 20000);
    await game.page.waitForFunction(() => Module.trastesFrames && Module.trastesFrames.work.length > 30,
                                    null, {timeout: 20000});
    const menuShot = await readShot(browser, await game.page.screenshot({path: `${artefacts}/whole_menu_412x915.png`}), []);
    check('the first menu fills a 412 x 915 phone with no black bars', !!menu && sizeOk(menuShot) && noBars(menuShot.bars),
          `${menuShot.width} x ${menuShot.height}, bars ${JSON.stringify(menuShot.bars)}`);

    const tile = await game.page.evaluate(() => Module.trastesTile(3));
    await game.touch([await game.planeToCss(tile.x, tile.y)]);
    await game.page.waitForTimeout(80);
    await game.lift();
    const song = await game.waitEvent(game.screen('room3'), 10000);
    await game.page.waitForTimeout(3000);
    const targets = [];
    for (const x of [96, 240, 384]) {
      const css = await game.planeToCss(x, 720);
      targets.push({x: css.x * kPhone.dpr, y: css.y * kPhone.dpr});
    }
    const gameShot = await readShot(browser, await game.page.screenshot({path: `${artefacts}/whole_game_412x915.png`}), targets);
    check('a song fills a 412 x 915 phone with no black bars', !!song && sizeOk(gameShot) && noBars(gameShot.bars),
          `${gameShot.width} x ${gameShot.height}, bars ${JSON.stringify(gameShot.bars)}`);
    check('each lane\'s target is drawn where a finger is aimed at it',
          gameShot.colours.length === 3 && gameShot.colours.every((c, i) => kLaneColour[i](c)),
          JSON.stringify(gameShot.colours));
  } finally {
    await game.context.close();
  }
}
