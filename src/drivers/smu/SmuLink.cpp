#include "drivers/smu/SmuLink.h"

#include <cstdio>
#include <exception>

#include "drivers/smu/SmuReadings.h"

namespace galvo {
namespace {

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g s", s);
  return text;
}

}  // namespace

SmuLink::SmuLink(std::string address, TScpiOpener opener, double replyMargin)
    : address_(std::move(address)), opener_(std::move(opener)), margin_(replyMargin) {}

bool SmuLink::Open(double timeout) {
  link_.reset();
  if (!opener_) {
    Fail("no link can be opened");
    return false;
  }
  TLinkOpening opening;
  try {
    opening = opener_(address_, timeout);
  } catch (const std::exception& e) {
    // No call of a driver may throw: the program would end.
    opening.problem = e.what();
  }
  if (!opening.link) {
    Fail(opening.problem.empty() ? "the link could not be opened" : opening.problem);
    return false;
  }
  link_ = std::move(opening.link);
  problem_.clear();
  return true;
}

double SmuLink::LineSeconds(std::size_t bytes) const {
  return link_ ? link_->SecondsPerByte() * static_cast<double>(bytes + 2) : 0.0;
}

double SmuLink::ReplyTimeout(double expected, std::size_t replyBytes) const {
  return expected + LineSeconds(replyBytes) + margin_;
}

bool SmuLink::Send(std::string_view line) {
  if (!link_) return false;
  if (link_->Send(line, LineSeconds(line.size()) + margin_)) return true;
  if (!CheckLost()) Fail("could not send " + std::string(line) + " within " + Seconds(margin_));
  return false;
}

std::optional<std::string> SmuLink::Query(std::string_view query, double expected, std::size_t replyBytes) {
  return QueryWithin(query, ReplyTimeout(expected, replyBytes));
}

std::optional<std::string> SmuLink::QueryWithin(std::string_view query, double timeout) {
  if (!Send(query)) return std::nullopt;
  auto reply = link_->ReadLine(timeout);
  if (reply) return reply;
  if (!CheckLost()) Fail("no reply to " + std::string(query) + " within " + Seconds(timeout));
  return std::nullopt;
}

std::optional<std::string> SmuLink::Poll(double wait) {
  if (!link_) return std::nullopt;
  auto reply = link_->ReadLine(wait > 0.0 ? wait : 0.0);
  if (!reply) CheckLost();
  return reply;
}

void SmuLink::Discard() {
  if (link_) link_->Discard();
}

bool SmuLink::CheckLost() {
  if (!link_ || !link_->Lost()) return false;
  const std::string reason = link_->LostReason();
  Fail(reason.empty() ? "the link was lost" : "the link was lost: " + reason);
  return true;
}

void SmuLink::Fail(const std::string& why) {
  link_.reset();
  problem_ = "The " + name_ + " at " + address_ + ": " + why + ".";
}

void SmuLink::Report(const std::string& why) { problem_ = "The " + name_ + " at " + address_ + ": " + why; }

std::string ReadErrorQueue(SmuLink& link) {
  std::string errors;
  for (int i = 0; i < 20; ++i) {
    const auto reply = link.Query(":SYST:ERR?", 0.0);
    if (!reply) break;
    const auto error = ParseError(*reply);
    if (error && error->code == 0) break;
    errors += (errors.empty() ? "" : "; ") + (error ? error->text : *reply);
  }
  return errors;
}

}  // namespace galvo
