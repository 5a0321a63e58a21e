/*
 * Maps a WPS status code to its log name using two tables. Codes 0 to 38 index the first table
 * directly. Codes 257 to 264 index the second table at the code minus 257.
 */
#include "WpsStatus.h"
#include <iterator>

const char* WpsStatusText(int64_t code)
{
    static const char* const low[] = {
        "Not used", "Idle", "WSC Fail(Ignore this if Intel/Marvell registrar used)", "Start WSC Process",
        "Received EAPOL-Start", "Sending EAP-Req(ID)", "Receive EAP-Rsp(ID)",
        "Receive EAP-Req with wrong WSC SMI Vendor Id", "Receive EAPReq with wrong WSC Vendor Type",
        "Sending EAP-Req(WSC_START)", "Send M1", "Received M1", "Send M2", "Received M2", "Received M2D",
        "Send M3", "Received M3", "Send M4", "Received M4", "Send M5", "Received M5", "Send M6", "Received M6",
        "Send M7", "Received M7", "Send M8", "Received M8", "Processing EAP Response (ACK)",
        "Processing EAP Request (Done)", "Processing EAP Response (Done)", "Sending EAP-Fail",
        "WSC_ERROR_HASH_FAIL", "WSC_ERROR_HMAC_FAIL", "WSC_ERROR_DEV_PWD_AUTH_FAIL", "Configured", "SCAN AP",
        "EAPOL START SENT", "WSC_EAP_RSP_DONE_SENT", "WAIT PINCODE"};
    static const char* const high[] = {"PBC:TOO MANY AP",   "PBC:NO AP",         "EAP_FAIL_RECEIVED",
                                       "EAP_NONCE_MISMATCH", "EAP_INVALID_DATA", "PASSWORD_MISMATCH",
                                       "EAP_REQ_WRONG_SMI",  "EAP_REQ_WRONG_VENDOR_TYPE"};
    // Both range checks run on int64_t, so negative codes and the gap 39 to 256 reach "Unknown"
    // without any index. For example, 258 gives "PBC:NO AP" and 39 gives "Unknown".
    if (code >= 0 && code < int64_t(std::size(low)))
        return low[code];
    if (code >= 257 && code < 257 + int64_t(std::size(high)))
        return high[code - 257];
    return "Unknown";
}
