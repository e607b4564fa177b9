/*
 * Tests for the message box helpers. They check the button table for each button set: captions,
 * answers, the default answer and the answer on close. They check that BulgarianMessageBox passes
 * the caller's text, caption and buttons to the prompter, and how CMessageBoxYes2All maps each
 * answer to a result. They also check that Yes2AllBatch carries an "all" answer over to later
 * records and stops on cancel. ScriptedPrompter hands out queued answers and records each message
 * asked, so its message count is the number of questions posed.
 */
#include "ui/message_boxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace tarv {
namespace {

using test::ScriptedPrompter;

// Keeps only each button's caption, in the order BoxButtons returns them, so labels can be
// compared without the answer values.
std::vector<std::string> Captions(MessageButtons buttons) {
  std::vector<std::string> out;
  for (const BoxButton& b : BoxButtons(buttons)) out.emplace_back(b.text);
  return out;
}

TEST(MessageBoxesTest, ButtonsCarryBulgarianCaptionsInOrder) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Captions(MessageButtons::kOk), V({"OK"}));
  EXPECT_EQ(Captions(MessageButtons::kOkCancel), V({"OK", "Отказ"}));
  EXPECT_EQ(Captions(MessageButtons::kYesNo), V({"Да", "Не"}));
  EXPECT_EQ(Captions(MessageButtons::kYesNoCancel), V({"Да", "Не", "Отказ"}));
  // The cancel caption in the five-button set is spelled differently from the one in the other
  // sets, and the test pins both spellings.
  EXPECT_EQ(Captions(MessageButtons::kYesYesToAllNoNoToAll),
            V({"Да", "Да за всички", "Не", "Не за всички", "Откажи"}));
  // Buttons map to answers by position: index 1 is yes-to-all, 3 is no-to-all and the last is
  // cancel.
  const auto yes2all = BoxButtons(MessageButtons::kYesYesToAllNoNoToAll);
  EXPECT_EQ(yes2all[1].answer, Answer::kYesToAll);
  EXPECT_EQ(yes2all[3].answer, Answer::kNoToAll);
  EXPECT_EQ(yes2all[4].answer, Answer::kCancel);
  EXPECT_EQ(DefaultAnswer(MessageButtons::kYesYesToAllNoNoToAll), Answer::kYes);
  // Closing the box yields cancel where a cancel button exists; for kYesNo, which has none, it
  // yields No.
  EXPECT_EQ(ClosedAnswer(MessageButtons::kYesYesToAllNoNoToAll), Answer::kCancel);
  EXPECT_EQ(ClosedAnswer(MessageButtons::kYesNo), Answer::kNo);
  EXPECT_EQ(ClosedAnswer(MessageButtons::kYesNoCancel), Answer::kCancel);
}

TEST(MessageBoxesTest, BulgarianMessageBoxAsksWithTheCallersTextCaptionAndButtons) {
  ScriptedPrompter p;
  p.answers = {Answer::kYes};
  EXPECT_EQ(BulgarianMessageBox(p, "Изтриване?", "Член 73", MessageButtons::kYesNo), Answer::kYes);
  ASSERT_EQ(p.messages.size(), 1u);
  EXPECT_EQ(p.messages[0].text, "Изтриване?");
  EXPECT_EQ(p.messages[0].caption, "Член 73");
  EXPECT_EQ(p.messages[0].buttons, MessageButtons::kYesNo);
  // The caller passes no icon, yet the yes/no question gets the question icon.
  EXPECT_EQ(p.messages[0].icon, MessageIcon::kQuestion);
}

TEST(Yes2AllTest, EachButtonGivesItsResult) {
  struct Case {
    Answer answer;
    bool confirmed;
    Yes2AllChoice choice;
  } cases[] = {
      {Answer::kYes, true, Yes2AllChoice::kReplace},
      {Answer::kYesToAll, true, Yes2AllChoice::kReplaceAll},
      {Answer::kNo, true, Yes2AllChoice::kKeep},
      {Answer::kNoToAll, true, Yes2AllChoice::kKeepAll},
      {Answer::kCancel, false, Yes2AllChoice::kKeep},
  };
  for (const Case& c : cases) {
    ScriptedPrompter p;
    p.answers = {c.answer};
    // A fresh prompter with one queued answer per case ensures the box asks exactly once, with a
    // fixed caption and the five-button set.
    const Yes2AllResult r = CMessageBoxYes2All(p).DoModal("Вече има попълнени данни");
    EXPECT_EQ(r.confirmed, c.confirmed);
    // A cancelled result's choice is never asserted; only confirmed results must carry the
    // expected choice.
    if (c.confirmed) {
      EXPECT_EQ(r.choice, c.choice);
      EXPECT_EQ(static_cast<int>(r.choice), static_cast<int>(c.choice));
    }
    ASSERT_EQ(p.messages.size(), 1u);
    EXPECT_EQ(p.messages[0].caption, "Декларация Обр.3");
    EXPECT_EQ(p.messages[0].buttons, MessageButtons::kYesYesToAllNoNoToAll);
    EXPECT_EQ(p.messages[0].text, "Вече има попълнени данни");
  }
  // Pins the underlying numbering of the first and last choices.
  EXPECT_EQ(static_cast<int>(Yes2AllChoice::kReplace), 0);
  EXPECT_EQ(static_cast<int>(Yes2AllChoice::kKeepAll), 3);
}

// Runs a batch over records of which `existing` already exist; returns what happened to each
// ("new", "replaced", "kept", or "" when the batch stopped before it).
std::vector<std::string> RunBatch(ScriptedPrompter& p, const std::vector<bool>& existing) {
  // One batch object spans the whole loop, which lets an "all" answer apply to every later
  // existing record.
  Yes2AllBatch batch(p);
  std::vector<std::string> done(existing.size());
  for (size_t i = 0; i < existing.size(); ++i) {
    // Records that don't exist never reach the batch, so they cost no question.
    if (!existing[i]) {
      done[i] = "new";
      continue;
    }
    const auto step = batch.ForExisting("Вече има попълнени данни за ЕГН:" + std::to_string(i) +
                                        "! Искате ли да ги замените?");
    // Breaking leaves every later entry as the empty string.
    if (step == Yes2AllBatch::Step::kStop) break;
    done[i] = step == Yes2AllBatch::Step::kReplace ? "replaced" : "kept";
  }
  return done;
}

TEST(Yes2AllTest, BatchFollowsTheAllChoicesAndStopsOnCancel) {
  using V = std::vector<std::string>;
  struct Case {
    std::vector<Answer> answers;
    std::vector<bool> existing;
    V done;
    // Number of prompts expected. For {kNo, kYesToAll} over {t,t,f,t}: record 0 is kept, record 1
    // is replaced and remembered, record 2 is new, and record 3 is replaced unasked, giving 2.
    size_t questions;
  } cases[] = {
      {{Answer::kYesToAll}, {true, true, true}, {"replaced", "replaced", "replaced"}, 1},
      {{Answer::kYes, Answer::kCancel}, {true, true, true}, {"replaced", "", ""}, 2},
      {{Answer::kNoToAll}, {true, false, true}, {"kept", "new", "kept"}, 1},
      {{Answer::kNo, Answer::kYes, Answer::kNoToAll},
       {true, true, true, true},
       {"kept", "replaced", "kept", "kept"},
       3},
      {{Answer::kNo, Answer::kYesToAll},
       {true, true, false, true},
       {"kept", "replaced", "new", "replaced"},
       2},
      {{}, {false, false}, {"new", "new"}, 0},
  };
  for (size_t k = 0; k < std::size(cases); ++k) {
    // Labels any failure with the index of the case.
    SCOPED_TRACE(k);
    ScriptedPrompter p;
    p.answers.assign(cases[k].answers.begin(), cases[k].answers.end());
    EXPECT_EQ(RunBatch(p, cases[k].existing), cases[k].done);
    EXPECT_EQ(p.messages.size(), cases[k].questions);
  }
}

TEST(Yes2AllTest, QuestionCarriesTheRecordsText) {
  ScriptedPrompter p;
  p.answers = {Answer::kNo, Answer::kNo};
  RunBatch(p, {true, true});
  // The record index from the loop appears in each recorded question, so each record gets its own
  // text.
  EXPECT_EQ(p.Texts(), std::vector<std::string>(
                           {"Вече има попълнени данни за ЕГН:0! Искате ли да ги замените?",
                            "Вече има попълнени данни за ЕГН:1! Искате ли да ги замените?"}));
}

}  // namespace
}  // namespace tarv
