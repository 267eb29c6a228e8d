// What the drawing needs of the battle screen: redraw the ink bars after each payment.
#pragma once

namespace inkhold {

class InkDisplay {
public:
    virtual ~InkDisplay() = default;
    virtual void SetInk() = 0;
};

}  // namespace inkhold
