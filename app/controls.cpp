/*
 * Builds a control from its layout values; every other field keeps the default its member
 * initializer gives.
 */
#include "app/controls.h"

namespace app {

Control MakeControl(const char* name, ControlKind kind, Control* parent, int left, int top, int width,
                    int height, int tabOrder) {
    Control c;
    c.Name = name;
    c.Kind = kind;
    c.Parent = parent;
    c.Left = left;
    c.Top = top;
    c.Width = width;
    c.Height = height;
    c.TabOrder = tabOrder;
    return c;
}

}  // namespace app
