// The VantaApi client library against a scripted VantaApi service on a
// temporary socket (or none at all): what a call returns, logs and throws for
// each kind of failure, the trace it carries, and the event subscription.

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "gateway/vantaapi_client.h"
#include "runtime/logging/metrics_dispatch_client.h"
#include "runtime/logging/nlog.h"
#include "runtime/tracing/grpc_tracing.h"
#include "sim/backend_server.h"
#include "sim/event_streams.h"
#include "sim/metricsdispatch_backend.h"
#include "support/bus_translation_table.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"
#include "support/told.h"
#include "support/wait_until.h"
#include "vantaapi.grpc.pb.h"

namespace vanta::testing {
namespace {

using ::testing::ContainerEq;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::SizeIs;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using vantaapi::VantaEvent;

constexpr std::chrono::milliseconds kTimeout{1000};

// Answers IsAudioMute and SetProxyConfig with the scripted code (muted when
// OK) and keeps the trace of the last call. Each Subscribe stream sends
// STREAM_STARTED, STREAM_STOPPED and one mute event, then stays open until
// the client leaves or `streams` closes it.
class ScriptedApi final : public vantaapi::VantaApi::Service {
  public:
    grpc::Status IsAudioMute(grpc::ServerContext* context, const google::protobuf::Empty*,
                             vantaapi::MuteStatus* response) override {
        std::lock_guard<std::mutex> lock(mutex_);
        trace_ = grpctracing::get_span_context(context);
        response->set_is_mute(true);
        return grpc::Status(code_, "api says no");
    }
    grpc::Status SetProxyConfig(grpc::ServerContext*, const vantaapi::ProxyConfig* request,
                                vantaapi::RequestStatus*) override {
        return grpc::Status(code_, "cannot reach " + request->url());
    }
    grpc::Status Subscribe(
        grpc::ServerContext* context,
        grpc::ServerReaderWriter<VantaEvent, vantaapi::SubscriptionRequest>* stream) override {
        for (const char* event : {"subscription_status { status: STREAM_STARTED }",
                                  "subscription_status { status: STREAM_STOPPED }",
                                  "new_ui_mute_state { state: MUTE_ENABLED }"}) {
            stream->Write(from_text<VantaEvent>(event));
        }
        return streams.serve(context, stream);
    }

    void answer(grpc::StatusCode code) { code_ = code; }
    tracing::SpanContext trace() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return trace_;
    }

    sim::EventStreams<VantaEvent, vantaapi::SubscriptionRequest> streams;

  private:
    mutable std::mutex mutex_;
    std::atomic<grpc::StatusCode> code_{grpc::StatusCode::OK};
    tracing::SpanContext trace_;
};

class VantaApiClientTest : public ::testing::Test {
  protected:
    TempDir temp_;
    ConsoleCapture console_;
    ScriptedApi api_;
    sim::BackendServer api_server_{temp_.socket_address("api"), {&api_}};
    std::unique_ptr<VantaApiClient> client_ =
        create_vantaapi_client(temp_.socket_address("api"), kTimeout);
};

TEST(VantaApiClientOperations, CoverEveryUnaryOperationOfTheService) {
    std::map<std::string, std::string> listed;
#define VANTA_API_OPERATION(Op, Request, Response) \
    listed[#Op] = Request::descriptor()->full_name() + " -> " + Response::descriptor()->full_name();
#define VANTA_API_OPERATION_WITH_OWN_SIGNATURE VANTA_API_OPERATION
#include "gateway/vantaapi_operations.inc"
#undef VANTA_API_OPERATION
#undef VANTA_API_OPERATION_WITH_OWN_SIGNATURE

    std::map<std::string, std::string> served;
    const auto* service = vantaapi::VantaApi::service_full_name();
    const auto* descriptor =
        google::protobuf::DescriptorPool::generated_pool()->FindServiceByName(service);
    ASSERT_NE(descriptor, nullptr);
    for (int i = 0; i < descriptor->method_count(); ++i) {
        const auto* method = descriptor->method(i);
        if (!method->client_streaming()) {
            served[method->name()] =
                method->input_type()->full_name() + " -> " + method->output_type()->full_name();
        }
    }
    // How many there are is the schema's (schemas/schema_descriptor_test.cc).
    EXPECT_THAT(listed, ContainerEq(served));
}

TEST_F(VantaApiClientTest, WithTheServiceAbsentACallIsEmptyAndLogsOneLine) {
    const auto absent = create_vantaapi_client(temp_.socket_address("nobody"), kTimeout);
    EXPECT_EQ(absent->IsAudioMute(), std::nullopt);
    vantaapi::ProxyConfig proxy;
    proxy.set_url("http://ada:secret@proxy.example");
    EXPECT_EQ(absent->SetProxyConfig(proxy), std::nullopt);

    EXPECT_THAT(console_.lines_containing("VantaApiClient ERROR"),
                ElementsAre(MatchesRegex("VantaApiClient ERROR: IsAudioMute failed, grpc error: "
                                         ".+, code: UNAVAILABLE\n?"),
                            MatchesRegex("VantaApiClient ERROR: SetProxyConfig failed, grpc "
                                         "error: <redacted>, code: UNAVAILABLE\n?")));
}

TEST_F(VantaApiClientTest, RefusalsThrowAndLateAnswersAreRecorded) {
    nlog::init_logger(metricsdispatch::create_metricsdispatch_client(
        temp_.socket_address("metrics"), std::chrono::milliseconds(5000)));
    sim::MetricsDispatchBackend metrics;
    sim::BackendServer metrics_server(temp_.socket_address("metrics"), {&metrics});

    api_.answer(grpc::StatusCode::PERMISSION_DENIED);
    EXPECT_THAT([&] { client_->IsAudioMute(); },
                ThrowsMessage<std::runtime_error>(
                    StrEq("IsAudioMute: unrecoverable grpc error: PERMISSION_DENIED")));
    EXPECT_THAT(console_.lines_containing("VantaApiClient ERROR"),
                ElementsAre(HasSubstr("IsAudioMute failed, grpc error: api says no, code: "
                                      "PERMISSION_DENIED"),
                            HasSubstr("IsAudioMute: unrecoverable grpc error")));

    api_.answer(grpc::StatusCode::DEADLINE_EXCEEDED);
    EXPECT_EQ(client_->IsAudioMute(), std::nullopt);
    ASSERT_TRUE(metrics.wait_for(1));
    const auto metric = metrics.metrics().at(0);
    EXPECT_EQ(metric.tag(), "VantaApiClient");
    EXPECT_EQ(metric.key(), "Vanta.Api.Debug");
    EXPECT_EQ(metric.json_data(),
              R"({"grpcError":"DEADLINE_EXCEEDED","vantaApiName":"IsAudioMute"})");
    nlog::stop_logger();
    EXPECT_THAT(metrics.metrics(), SizeIs(1));
}

TEST_F(VantaApiClientTest, ACallCarriesItsSpanToTheService) {
    EXPECT_EQ(client_->IsAudioMute(), true);
    const tracing::SpanContext received = api_.trace();
    EXPECT_NE(received.trace_id, 0u);
    const auto spans = console_.lines_containing("VantaApiClient::IsAudioMute");
    ASSERT_THAT(spans, SizeIs(1));
    const auto span = nlohmann::json::parse(spans[0].substr(spans[0].find('{')));
    EXPECT_EQ(span["Trace ID"], std::to_string(received.trace_id));
    EXPECT_EQ(span["Span ID"], std::to_string(received.span_id));
}

TEST_F(VantaApiClientTest, OneSubscriptionDeliversEventsAndReopensAfterTheStreamEnds) {
    // What the client was told: "started", and each event in text.
    Told told;
    client_->SubscribeToFeedbackEvents(
        [&](const VantaEvent& event) { told.add(event.ShortDebugString()); },
        [&] { told.add("started"); });
    ASSERT_TRUE(told.wait_for(2));

    EXPECT_THAT([&] { client_->SubscribeToFeedbackEvents([](const VantaEvent&) {}, [] {}); },
                ThrowsMessage<std::runtime_error>(
                    StrEq("VantaApiClientImpl::SubscribeToFeedbackEvents : Only one "
                          "subscription per client at a time")));

    api_.streams.close_streams();
    ASSERT_TRUE(wait_until([&] { return told.seen().size() >= 4; }, std::chrono::seconds(10)));
    EXPECT_EQ(api_.streams.opened(), 2);
    const std::string mute = "new_ui_mute_state { state: MUTE_ENABLED }";
    EXPECT_THAT(told.seen(), ElementsAre("started", mute, "started", mute));
    EXPECT_THAT(console_.lines_containing("reconnect_stream"), SizeIs(1));

    client_->UnsubscribeToFeedbackEvents();
    ASSERT_TRUE(api_.streams.wait_for_journal(3));
    EXPECT_THAT(api_.streams.journal(), ElementsAre("cancelled", "unsubscribe=true", "half-close"));
    client_->UnsubscribeToFeedbackEvents();
    EXPECT_THAT(console_.lines_containing("UnsubscribeToFeedbackEvents: stream already ended"),
                SizeIs(1));
}

}  // namespace
}  // namespace vanta::testing
