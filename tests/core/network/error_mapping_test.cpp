/*
 * Checks which text a user gets for a failure, whether it arrives as an ApiError, another
 * exception, an exception_ptr or plain text. Two helpers build ApiErrors, one from a status and a
 * body, the other from a failure kind without a response. A table of such errors with their
 * expected texts drives one parameterised test per row through mapErrorToMessage, and the
 * remaining tests feed cleanErrorText and the other overloads directly. Expected texts come from
 * the same translations that are passed to the mapping, so the tests compare keys rather than
 * fixed wording.
 */
#include "core/network/api_exception.h"
#include "core/network/error_mapping.h"
#include "support/translate.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace vesk;
using vesk::test::tr;
using vesk::test::translations;

namespace {

ApiError badResponse(int status, const QByteArray &body)
{
    ApiResponse response;
    response.status = status;
    response.body = body;
    return ApiError(ApiErrorType::badResponse, ApiRequest::get(QStringLiteral("tasks/")),
                    ApiError::technicalMessage(ApiErrorType::badResponse, status, {}), response);
}

// An empty message is replaced by the technical one, with status 0 because there is no response. A
// message of spaces is not empty and passes through as it is, which the blank message row relies
// on.
ApiError failure(ApiErrorType type, UnderlyingError underlying = {}, QString message = {})
{
    if (message.isEmpty())
        message = ApiError::technicalMessage(type, 0, underlying.text);
    return ApiError(type, ApiRequest::get(QStringLiteral("tasks/")), message, std::nullopt,
                    underlying);
}

struct MappingCase
{
    const char *name;
    ApiError error;
    QString expected;
};

// The parameter is an index into mappingCases(), so each test builds the table again and takes its
// own row.
class ErrorMappingTable : public ::testing::TestWithParam<int>
{};

// Called anew for the row count, for the test names and in each test, so it must give the same
// rows in the same order every time.
std::vector<MappingCase> mappingCases()
{
    UnderlyingError socket{UnderlyingError::Kind::Socket, QNetworkReply::ConnectionRefusedError,
                           QStringLiteral("Connection refused")};
    // With type unknown the kind decides: a Socket error reads as a network error, while this one
    // leaves only technical text and gets the general connection message.
    UnderlyingError other{UnderlyingError::Kind::Other, QNetworkReply::UnknownContentError,
                          QStringLiteral("something odd")};
    // Readable text in the body wins over the status: a 500 with a message shows "Down for a bit",
    // an empty 500 shows the server error. Blank text counts as none, so {"error": ""} falls back
    // to the status. Lists differ by key: error gives its first entry, a plain detail list is
    // joined to "a, b", and a field list gives the field's name and first entry. QJsonObject sorts
    // its keys, so walking one would name code before phone; the rows expect the order of the raw
    // body.
    return {
        {"certificate", failure(ApiErrorType::badCertificate), tr("errors.bad_certificate")},
        {"401", badResponse(401, {}), tr("errors.unauthorized")},
        {"403", badResponse(403, {}), tr("errors.forbidden")},
        {"404", badResponse(404, {}), tr("errors.not_found")},
        {"413", badResponse(413, {}), tr("errors.payload_too_large")},
        {"500", badResponse(500, {}), tr("errors.server_error")},
        {"503", badResponse(503, {}), tr("errors.server_error")},
        // HTML pages are never shown; the status decides.
        {"502 html", badResponse(502, "<!DOCTYPE html><html><body>Bad gateway</body></html>"),
         tr("errors.server_error")},
        {"422 empty", badResponse(422, {}), tr("errors.server_connection_error")},
        {"400 empty error text falls back to status", badResponse(400, R"({"error": ""})"),
         tr("errors.server_connection_error")},
        {"server error text", badResponse(400, R"({"error": "  Name taken "})"), "Name taken"},
        {"nested error object", badResponse(400, R"({"error": {"message": "Inner"}})"), "Inner"},
        {"error list", badResponse(400, R"({"error": ["First", "Second"]})"), "First"},
        {"message", badResponse(500, R"({"message": "Down for a bit"})"), "Down for a bit"},
        {"detail msg objects",
         badResponse(400, R"({"detail": [{"msg": "Phone is required"}, {"msg": "x"}]})"),
         "Phone is required"},
        {"detail plain list", badResponse(400, R"({"detail": ["a", "b"]})"), "a, b"},
        {"non field errors", badResponse(400, R"({"non_field_errors": ["Pair invalid"]})"),
         "Pair invalid"},
        {"field list", badResponse(400, R"({"username": ["Already used"]})"),
         "username: Already used"},
        // The first field the server names, not the first in alphabetical order.
        {"field lists in the server's order",
         badResponse(400, R"({"phone": ["Not a mobile number"], "code": ["Expired"]})"),
         "phone: Not a mobile number"},
        {"blank fields skipped in the server's order",
         badResponse(400, R"({"zone": "", "b\"x": ["Quoted"], "a": ["Later"]})"), R"(b"x: Quoted)"},
        {"json text body", badResponse(400, R"("Plain server text")"), "Plain server text"},
        {"raw text body", badResponse(400, "Not JSON at all"), "Not JSON at all"},
        {"cancelled",
         failure(ApiErrorType::cancelled, {}, QStringLiteral("Blocked by Release Gate: x")),
         tr("errors.operation_cancelled")},
        {"connection timeout", failure(ApiErrorType::connectionTimeout),
         tr("common.network_error")},
        {"send timeout", failure(ApiErrorType::sendTimeout), tr("common.network_error")},
        {"receive timeout", failure(ApiErrorType::receiveTimeout), tr("common.network_error")},
        {"connection error", failure(ApiErrorType::connectionError, socket),
         tr("common.network_error")},
        {"unknown naming a socket failure", failure(ApiErrorType::unknown, socket),
         tr("common.network_error")},
        {"unknown naming an unreachable network",
         failure(ApiErrorType::unknown, {}, QStringLiteral("Network is unreachable")),
         tr("common.network_error")},
        {"unknown technical text", failure(ApiErrorType::unknown, other),
         tr("errors.server_connection_error")},
        {"unknown with a readable message",
         failure(ApiErrorType::unknown, {}, QStringLiteral("Exception: Disk full")), "Disk full"},
        {"unknown with a blank message", failure(ApiErrorType::unknown, {}, QStringLiteral("  ")),
         tr("common.unknown_error")},
    };
}

TEST_P(ErrorMappingTable, MapsToItsMessage)
{
    // The row is copied because the table is a temporary; a reference from at() would dangle after
    // this statement.
    const MappingCase row = mappingCases().at(GetParam());
    SCOPED_TRACE(row.name);
    const QString first = mapErrorToMessage(row.error, translations());
    EXPECT_EQ(first, row.expected);
    // The error mapping interceptor writes its result into the message; mapping again (in
    // the repository, the view model, the toast) must give the same text.
    EXPECT_EQ(mapErrorToMessage(row.error.withMessage(first), translations()), first);
}

// Range leaves out its end, so the last index is size() - 1.
INSTANTIATE_TEST_SUITE_P(Rows, ErrorMappingTable,
                         ::testing::Range(0, static_cast<int>(mappingCases().size())),
                         [](const auto &info) {
                             // GoogleTest allows only letters, digits and underscores here, so
                             // "502 html" becomes "502_html". Names must also stay unique after
                             // this: two rows that differ only in punctuation would clash.
                             std::string name = mappingCases().at(info.param).name;
                             // The cast is needed because std::isalnum is undefined for negative
                             // values, which a plain char can hold.
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(CleanErrorText, TechnicalTextsMapByWholeStatusNumbersOnly)
{
    struct Row
    {
        QString text;
        QString expected;
    };
    // The last three rows hide a known status inside a longer number: 401 in port 4013, 500 in
    // port 5000 and 404 in 14040. A plain substring search would report unauthorised, server error
    // or not found for them.
    const std::vector<Row> rows{
        {QStringLiteral("ApiError [bad response]: status 403 (validateStatus)"),
         tr("errors.forbidden")},
        {QStringLiteral("ApiError [unknown]: 401"), tr("errors.unauthorized")},
        {QStringLiteral("something validateStatus 413"), tr("errors.payload_too_large")},
        {QStringLiteral("ApiError [bad response]: status 502 validateStatus"),
         tr("errors.server_error")},
        // Ports and hosts with digits never decide the message.
        {QStringLiteral(
             "ApiError [connection error]: connect to http://127.0.0.1:4013/api/v1/x failed"),
         tr("errors.server_connection_error")},
        {QStringLiteral("ApiError [connection error]: host 10.0.0.4:5000 refused"),
         tr("errors.server_connection_error")},
        {QStringLiteral("ApiError [unknown]: request 14040 failed"),
         tr("errors.server_connection_error")},
    };
    for (const Row &row : rows)
        EXPECT_EQ(cleanErrorText(row.text, translations()), row.expected) << row.text.toStdString();
}

TEST(CleanErrorText, StripsExceptionPrefixAndReadsJsonObjects)
{
    EXPECT_EQ(cleanErrorText(QStringLiteral("Exception: Code expired"), translations()),
              "Code expired");
    // Outer spaces are trimmed before the prefix is looked for, and the space after its colon is
    // optional.
    EXPECT_EQ(cleanErrorText(QStringLiteral("  Exception:Code expired "), translations()),
              "Code expired");
    // The prefix is matched exactly.
    EXPECT_EQ(cleanErrorText(QStringLiteral("exception: lower"), translations()),
              "exception: lower");
    EXPECT_EQ(
        cleanErrorText(QStringLiteral(R"({"error": {"message": "From JSON"}})"), translations()),
        "From JSON");
    // Braces alone do not make it JSON: text that fails to parse is shown unchanged.
    EXPECT_EQ(cleanErrorText(QStringLiteral("{not json}"), translations()), "{not json}");
    // Numbers in a detail list read as themselves, also those no 64-bit integer holds.
    EXPECT_EQ(
        cleanErrorText(QStringLiteral(R"({"detail": [12, 1.5, 1e300, -1e19]})"), translations()),
        "12, 1.5, 1e+300, -1e+19");
    // Blank text cleans to an empty string; it is mapErrorToMessage that turns a blank message
    // into the unknown error text.
    EXPECT_EQ(cleanErrorText(QStringLiteral("   "), translations()), "");
}

TEST(MapErrorToMessage, OtherFailureObjects)
{
    EXPECT_EQ(
        mapErrorToMessage(ApiException(QStringLiteral("Exception: Wrong code")), translations()),
        "Wrong code");
    EXPECT_EQ(mapErrorToMessage(std::runtime_error("Exception: boom"), translations()), "boom");
    // An int is no std::exception and has no what() to read, so only the unknown error text is
    // left.
    EXPECT_EQ(mapErrorToMessage(std::make_exception_ptr(42), translations()),
              tr("common.unknown_error"));
    // The pointer keeps the ApiError's type, so its 404 still decides, and the technical message
    // is not shown.
    EXPECT_EQ(mapErrorToMessage(std::make_exception_ptr(badResponse(404, {})), translations()),
              tr("errors.not_found"));
}

} // namespace
