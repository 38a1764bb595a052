#ifndef TESTS_VORN_TASKS_LOGCAPTURE_H
#define TESTS_VORN_TASKS_LOGCAPTURE_H

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "vorn/log.h"

namespace vorn {
namespace test {

// Collects the log's lines (text without the line feed, and type) while it
// lives. Lines may come from worker threads; every reader holds the lock.
class CLogCapture : public ILogListener
{
public:
	CLogCapture() { CLog::GetSingleton()->AddListener(this); }
	~CLogCapture() override
	{
		if (CLog::HasSingleton())
			CLog::GetSingleton()->RemoveListener(this);
	}

	void OnLine(const std::string& line, int type) override
	{
		std::string text = line;
		if (!text.empty() && text.back() == '\n')
			text.pop_back();
		std::lock_guard<std::mutex> lock(myMutex);
		myLines.push_back(std::make_pair(text, type));
	}

	bool Contains(const std::string& text) const
	{
		std::lock_guard<std::mutex> lock(myMutex);
		return std::any_of(myLines.begin(), myLines.end(), [&](const std::pair<std::string, int>& line) { return line.first == text; });
	}

	int TypeOf(const std::string& text) const
	{
		std::lock_guard<std::mutex> lock(myMutex);
		for (const auto& line : myLines)
			if (line.first == text)
				return line.second;
		return -100;
	}

	// Every line so far, each ended with a line feed.
	std::string Joined() const
	{
		std::lock_guard<std::mutex> lock(myMutex);
		std::string text;
		for (const auto& line : myLines)
			text += line.first + "\n";
		return text;
	}

	std::vector<std::string> Texts() const
	{
		std::lock_guard<std::mutex> lock(myMutex);
		std::vector<std::string> texts;
		for (const auto& line : myLines)
			texts.push_back(line.first);
		return texts;
	}

	// A copy: a worker thread may add lines meanwhile.
	std::vector<std::pair<std::string, int>> Lines() const
	{
		std::lock_guard<std::mutex> lock(myMutex);
		return myLines;
	}

	void Clear()
	{
		std::lock_guard<std::mutex> lock(myMutex);
		myLines.clear();
	}

private:
	mutable std::mutex myMutex;
	std::vector<std::pair<std::string, int>> myLines;
};

} // namespace test
} // namespace vorn

#endif
