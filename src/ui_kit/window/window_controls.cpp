/*
 * Forwards window commands to a service held by reference, which must outlive this object.
 */
#include "window_controls.h"

#include "core/app/window_service.h"

namespace vesk {

WindowControls::WindowControls(WindowService &service, QObject *parent)
    : QObject(parent), service_(service)
{}

void WindowControls::maximize()
{
    service_.maximize();
}

void WindowControls::restore()
{
    service_.restore();
}

void WindowControls::close()
{
    service_.close();
}

} // namespace vesk
