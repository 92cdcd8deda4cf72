#pragma once

// The Win32 side of the Windows toasts (built on Windows only): the program's registration as
// the toasts' sender and click handler, and the hand-over of a click to the UI event loop. The
// toast facility itself speaks to the system's toast notifier through C++/WinRT.

#include "toast_facility.h"

#include <QString>

#include <windows.h>

#include <string>

namespace vesk::WindowsToastRegistration {

std::wstring wide(const QString &text);

// Where a click goes: set by the facility while it lives.
ToastFacility::ResponseHandler &responseHandler();
// Windows calls the activator on a thread of its own: the payload is handed to the UI event
// loop and reaches the response handler there.
void deliver(const QString &payload);

// HKCU only: what Windows needs to know to start this program for a clicked toast.
void registerActivator(const ToastSetup &setup);
// The process's identity as the toasts' sender, then the activator's class object (`factory`)
// registered under the setup's activator id once (`cookie` holds the registration). False when
// Windows refuses the identity.
bool registerProcess(const ToastSetup &setup, IUnknown *factory, DWORD &cookie);
void revoke(DWORD cookie);

} // namespace vesk::WindowsToastRegistration
