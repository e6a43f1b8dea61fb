// User names, ids of paired users, proxy addresses and credentials (proxy,
// account, Wi-Fi, access point and meeting lobby) pass through the service on
// every road that carries them (API requests and answers, the backends'
// refusals quoting them, bus events about paired users, proxies and a sharing
// participant), and none of them is in the shared-memory log, read as the
// device's collector reads it. The whole service runs in this process on
// backends of its own; ctest gives it a private /dev/shm.

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "calling.pb.h"
#include "plugins/service_on_backends.h"
#include "runtime/logging/logtask.h"
#include "tools/logreader/record_decoder.h"

namespace vanta::testing {
namespace {

using ::testing::IsEmpty;
using ::testing::Not;

// Whatever reaches the log: every record's text and every whole message, so
// that a value split over two records is found as well.
class SharedMemoryLog {
  public:
    // Takes what was logged since the last call; false if records were dropped.
    bool drain() {
        logging::logtask::Record record;
        while (queues_.log().pop(record)) {
            records_.emplace_back(record.data());
            if (const auto decoded = logreader::decode_record(record)) {
                if (const auto message = assembler_.add(*decoded)) {
                    messages_.push_back(message->text);
                }
            }
        }
        return queues_.log().take_drop_count() == 0;
    }
    // The messages, then the records, that hold `text`.
    std::vector<std::string> holding(const std::string& text) const {
        std::vector<std::string> found;
        for (const auto* list : {&messages_, &records_}) {
            for (const std::string& entry : *list) {
                if (entry.find(text) != std::string::npos) {
                    found.push_back(entry);
                }
            }
        }
        return found;
    }

  private:
    logging::logtask::LogQueues queues_;
    logreader::MessageAssembler assembler_;
    std::vector<std::string> records_;
    std::vector<std::string> messages_;
};

const std::vector<std::string> kPersonalValues = {
    "Ada Lovelace",       "paired-user-4711",   "Grace Hopper",    "paired-user-0815",
    "proxy.corp.example", "proxy-login-ada",    "proxy-secret-42", "orva-login-bo",
    "orva-secret-77",     "orva-proxy.example", "wifi-login-cy",   "wifi-secret-5",
    "wifi-psk-6",         "wifi-phrase-7",      "ap-phrase-8",     "lobby-pin-913",
};

// An API operation whose request or answer carries personal values; it is
// called with the backend answering, then refusing with a text that quotes
// them.
using Refusal = std::function<void(DeviceBackends&, const grpc::Status&)>;
struct ApiRoad {
    std::string operation;
    std::string request;
    std::string backend_operation;
    std::string reply;
    Refusal refuse;
};

template <typename Backend>
Refusal refused_by(Backend DeviceBackends::*backend) {
    return [backend](DeviceBackends& all, const grpc::Status& status) {
        (all.*backend).fail_with(status);
    };
}

pubsub::PubSubMsg bus_message(const std::string& topic, int event, const std::string& data,
                              const std::map<std::string, std::string>& attributes) {
    pubsub::PubSubMsg message;
    message.set_topic(topic);
    message.set_event(event);
    message.set_data(data);
    message.mutable_attributes()->insert(attributes.begin(), attributes.end());
    return message;
}

TEST(PersonalValues, NoneReachesTheSharedMemoryLog) {
    const std::string proxy = "http://proxy-login-ada:proxy-secret-42@proxy.corp.example:3128";
    const std::vector<ApiRoad> roads = {
        {"SetProxyConfig",
         "url: 'http://proxy.corp.example:3128' username: 'proxy-login-ada' password: "
         "'proxy-secret-42' mode: PROXY_MANUAL pacurl: 'http://proxy.corp.example/pac'",
         "networkmanager.SetProxyConfig", "success: true",
         refused_by(&DeviceBackends::networkmanager)},
        {"GetProxyInfo", "", "networkmanager.GetProxyConfig",
         "mode: PROXY_MANUAL url: 'http://proxy.corp.example:3128' username: 'proxy-login-ada' "
         "password: 'proxy-secret-42'",
         refused_by(&DeviceBackends::networkmanager)},
        {"GetPairedUsers", "", "nimboultrasound.GetPairedUsers",
         "users { name: 'Ada Lovelace' uuid: 'paired-user-4711' } "
         "users { name: 'Grace Hopper' uuid: 'paired-user-0815' }",
         refused_by(&DeviceBackends::nimboultrasound)},
        {"CreateAccount",
         "orva_request { username: 'orva-login-bo' password: 'orva-secret-77' "
         "proxy: 'orva-proxy.example:8080' }",
         "accountmanager.CreateAccount", "account_id { id: 'acc-1' }",
         refused_by(&DeviceBackends::accountmanager)},
        {"GetAccountDetails", "id: 'orva-login-bo'", "accountmanager.GetAccountDetails",
         "orva_account_details {}", refused_by(&DeviceBackends::accountmanager)},
        {"SetWifiConfig",
         "ssid: 'office' security_method: PEAP_MSCHAPV2_METHOD userid: 'wifi-login-cy' "
         "password: 'wifi-secret-5' psk: 'wifi-psk-6' passphrase: 'wifi-phrase-7'",
         "wifi.SetConfig", "success: true", refused_by(&DeviceBackends::wifi)},
        {"GetWifiConfig", "", "wifi.GetConfig",
         "ssid: 'office' security_method: PEAP_MSCHAPV2_METHOD", refused_by(&DeviceBackends::wifi)},
        {"SetLocalAPConfig", "ssid: 'room-ap' passphrase: 'ap-phrase-8'",
         "accesspoint.SetLocalAPConfig", "success: true", refused_by(&DeviceBackends::accesspoint)},
        {"GetLocalAPConfig", "", "accesspoint.GetLocalAPConfig",
         "ssid: 'room-ap' passphrase: 'ap-phrase-8'", refused_by(&DeviceBackends::accesspoint)},
        {"ProvideLobbyAuthentication", "meeting_id: 3 pin: 'lobby-pin-913'",
         "calling.ProvideLobbyAuthentication", "success: true",
         [](DeviceBackends& all, const grpc::Status& status) {
             all.calling.fail("ProvideLobbyAuthentication", status);
         }},
    };
    std::string refusal = "refused";
    for (const std::string& value : kPersonalValues) {
        refusal += " " + value;
    }

    SharedMemoryLog log;
    ServiceOnBackends service;
    ASSERT_TRUE(service.subscribed());
    ASSERT_TRUE(service.broker.wait_for_open_streams("VantaApi"));
    for (const ApiRoad& road : roads) {
        SCOPED_TRACE(road.operation);
        service.backends.script(road.backend_operation, road.reply);
        EXPECT_TRUE(service.call(road.operation, road.request).status.ok());
        for (const grpc::StatusCode code :
             {grpc::StatusCode::UNAVAILABLE, grpc::StatusCode::INVALID_ARGUMENT}) {
            road.refuse(service.backends, grpc::Status(code, refusal));
            EXPECT_FALSE(service.call(road.operation, road.request).status.ok());
        }
        road.refuse(service.backends, grpc::Status::OK);
        ASSERT_TRUE(log.drain()) << "records were dropped";
    }

    const std::map<std::string, std::string> paired = {{"username", "Ada Lovelace"},
                                                       {"uuid", "paired-user-4711"}};
    service.broker.deliver(bus_message("NimboUltrasoundEvent", 1, "", paired));
    service.broker.deliver(
        bus_message("NimboUltrasoundEvent", 2, "Grace Hopper",
                    {{"username", "Grace Hopper"}, {"uuid", "paired-user-0815"}}));
    service.broker.deliver(bus_message("ProxyConfigEvent", 1, proxy, {{"url", proxy}}));
    service.broker.deliver(bus_message("ProxyConfigEvent", 2, proxy, {{"url", proxy}}));
    calling::ShareAvailable share;
    share.mutable_sharing_participant()->set_name("Grace Hopper");
    share.mutable_sharing_participant()->set_uuid("paired-user-0815");
    pubsub::PubSubMsg sharing = bus_message("ShareAvailableEvent", 1, "", {});
    sharing.mutable_message_data()->PackFrom(share);
    service.broker.deliver(sharing);
    ASSERT_EQ(service.published(5).size(), 5u);
    ASSERT_TRUE(log.drain()) << "records were dropped";

    // The roads were logged, with the values concealed.
    EXPECT_THAT(log.holding("Paired EVENT - Name:<redacted>, UUID:[<redacted>]"), Not(IsEmpty()));
    EXPECT_THAT(log.holding("Unpairing EVENT - Name:<redacted>, UUID:[<redacted>]"),
                Not(IsEmpty()));
    EXPECT_THAT(log.holding("Plugin ProxyConfigEvent ERROR"), Not(IsEmpty()));
    for (const std::string& value : kPersonalValues) {
        EXPECT_THAT(log.holding(value), IsEmpty()) << value;
    }
}

}  // namespace
}  // namespace vanta::testing
