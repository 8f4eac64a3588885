/*
 * Defines the style sheet declared in DefaultStyle.h as one constant string of CSS rules, with
 * nothing else in the file.
 */
#include "banner/DefaultStyle.h"

namespace banner {

// The raw string lets the CSS hold quotes and backslashes unescaped. Sizes in em scale by font
// size: h1 is 2em, so under a 16px parent it is 32px, and its 0.67em margins then come to about
// 21px. Lists and quotes indent by 40px, and a ul nested in a list gets circle markers and no
// vertical margins. Tables keep separate borders with 2px spacing, and a[href] takes link colour
// whether or not it has been visited.
const char* const kDefaultStyle = R"css(
html { display: block; position: relative; }
head, style, script, title, meta, link, base, template, noscript { display: none; }
body { display: block; margin: 8px; }
div, p, section, article, header, footer, nav, aside, main, figure, figcaption, address,
blockquote, form, fieldset, center, hr, pre, dl, dt, dd, h1, h2, h3, h4, h5, h6 { display: block; }
p, dl, pre, blockquote, figure { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
dd { margin-left: 40px; }
h1 { font-size: 2em; font-weight: bold; margin-top: 0.67em; margin-bottom: 0.67em; }
h2 { font-size: 1.5em; font-weight: bold; margin-top: 0.83em; margin-bottom: 0.83em; }
h3 { font-size: 1.17em; font-weight: bold; margin-top: 1em; margin-bottom: 1em; }
h4 { font-weight: bold; margin-top: 1.33em; margin-bottom: 1.33em; }
h5 { font-size: 0.83em; font-weight: bold; margin-top: 1.67em; margin-bottom: 1.67em; }
h6 { font-size: 0.67em; font-weight: bold; margin-top: 2.33em; margin-bottom: 2.33em; }
center { text-align: center; }
hr { border-style: inset; border-width: 1px; margin-top: 0.5em; margin-bottom: 0.5em; }
pre, code, tt, kbd, samp { font-family: monospace; }
pre { white-space: pre; }
b, strong, th { font-weight: bold; }
i, em, cite, var, dfn, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: 0.83em; }
big { font-size: 1.17em; }
sub { vertical-align: sub; font-size: 0.83em; }
sup { vertical-align: super; font-size: 0.83em; }
a:link, a[href] { color: #0000ee; text-decoration: underline; cursor: pointer; }
img { display: inline-block; }
br { display: block; }
ul, ol, menu { display: block; margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; margin-top: 0; margin-bottom: 0; }
li { display: list-item; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { text-align: center; }
caption { display: table-caption; text-align: center; }
input, button, select, textarea { display: inline-block; }
)css";

} // namespace banner
