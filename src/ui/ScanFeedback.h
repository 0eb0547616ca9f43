// What a scan came to, told so that a person notices it without looking: a short high
// tone and a green flash of the scan field when the scan was booked, a low double tone
// and a red flash when it was not. The flash colours only the field's background, so its
// text stays readable, and lasts about half a second from the field's last scan; then the
// field has its own colours again.
#pragma once

class QLineEdit;

inline constexpr int kScanFlashMs = 500;

void ShowScanOutcome(QLineEdit* field, bool booked);
