#include "Trophy.h"

namespace trophy {

// The drawing is laid out in the pixels of the 161 by 217 element that shows it, and scaled to a
// frame of 1421 by 1999 units (576 units an inch); the element stretches it back.
QByteArray svg() {
    return QByteArray(R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="2.467in" height="3.471in" viewBox="0 0 1421 1999" preserveAspectRatio="none">
<g transform="scale(8.826087,9.211982)" stroke="#000000" stroke-width="0.6" stroke-linejoin="round">
<path fill="#402000" d="M38,157 L124,157 L150,216.7 L12,216.7 Z"/>
<path fill="#5a2d00" d="M38,157 L124,157 L127,163 L35,163 Z"/>
<rect fill="#ff8000" x="48" y="168" width="69" height="36"/>
<circle fill="#804000" cx="52.5" cy="172.5" r="2"/>
<circle fill="#804000" cx="112.5" cy="172.5" r="2"/>
<circle fill="#804000" cx="52.5" cy="199.5" r="2"/>
<circle fill="#804000" cx="112.5" cy="199.5" r="2"/>
<ellipse fill="#201000" stroke="none" cx="110" cy="153" rx="16" ry="3.5"/>
<path fill="#e07000" d="M77,108 L87,108 L86,146 L78,146 Z"/>
<ellipse fill="#e07000" cx="82" cy="150.5" rx="20" ry="5.5"/>
<ellipse fill="#e07000" cx="82" cy="130" rx="11" ry="8"/>
<path fill="#ff8000" d="M37,14 L0.5,14 L0.5,24 L12,60 L50,90 L54,84 L19,57 L8,24 L37,24 Z"/>
<path fill="#ff8000" d="M124,14 L160.5,14 L160.5,24 L149,60 L111,90 L107,84 L142,57 L153,24 L124,24 Z"/>
<path fill="#ff8000" d="M32,8.5 C33,58 44,96 62,106 Q81,114 100,106 C118,96 129,58 130,8.5 Z"/>
<path fill="#ffa040" stroke="none" d="M112,22 C121,46 116,80 101,99 C109,76 111,48 105,22 Z"/>
<ellipse fill="#ff8000" cx="81" cy="8.5" rx="49" ry="8.2"/>
<ellipse fill="#c06000" cx="81" cy="9.2" rx="43" ry="5.6"/>
</g>
</svg>
)svg");
}

} // namespace trophy
