#pragma once

#include <QString>

#include <optional>

namespace vesk {

// "0 B", "512 B", "1.5 KB", "2.0 MB": sizes of transfers and attachments.
QString formatByteSize(std::optional<qint64> bytes);
// The text after the last "." in lower case ("Report.PDF" -> "pdf"), empty without one.
QString fileExtension(const QString &fileName);
// Columns of the grid skeleton for a width: 1 below 676, 2 below 1056, 3 below 1416, else 4.
int skeletonGridColumns(double width);

// What a transfer's label reads: the label alone without a progress or when done, else the
// label, " · " and the whole percentage.
QString loadingProgressText(const QString &label, std::optional<double> progress);
// "1.5 KB" alone when the total is unknown, else "1.0 MB / 3.0 MB".
QString loadingProgressBytes(qint64 receivedBytes, qint64 totalBytes);

} // namespace vesk
