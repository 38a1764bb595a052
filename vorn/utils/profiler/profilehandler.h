#ifndef VORN_UTILS_PROFILER_PROFILEHANDLER_H
#define VORN_UTILS_PROFILER_PROFILEHANDLER_H

#include <deque>
#include <list>
#include <string>
#include <vector>

#include "vorn/utils/profiler/profiler.h"
#include "vorn/utils/timer/timer.h"

namespace vorn {

// Counts and times per section and per frame, once as a tree of nested
// sections and once as a flat table with one record per section.
class CProfileHandler : public IProfileHandler
{
public:
	// Entry count, total time and time spent in inner sections.
	struct Counts
	{
		unsigned entries;
		unsigned time;
		unsigned innerTime;
	};

	struct Record
	{
		Record();

		// Folds the finished frame into the statistics when the frame
		// changed, then counts one entry and starts the own-time timer.
		void Enter(int frame);
		void Leave(unsigned elapsedMs);

		std::string sectionName;
		std::string fileName;
		int line;
		// The record's place in its handler's pool, handed out as the handle.
		int index;

		Counts total;
		Counts frame;
		Counts minimum;  // the largest unsigned value while there is none
		Counts maximum;
		int frameNumber;
		// Runs only while this section is the innermost one.
		CTimer ownTimer;
		bool flag;
		Record* parent;
		std::list<Record*> children;
	};

	CProfileHandler();
	~CProfileHandler() override;

	// Returns the index of the tree record as the handle.
	int Begin(const std::string& fileName, int line, const std::string& sectionName,
			  const std::string& extra) override;
	// Leaves the innermost section; the handle is not needed for that.
	void End(int handle, int unused, int elapsedMs) override;

	// The frame loop advances the frame so that per-frame values are folded.
	void NextFrame() { ++m_frame; }
	int GetFrame() const { return m_frame; }

	const std::list<Record*>& GetFlatRecords() const { return m_flat; }
	const std::list<Record*>& GetRootRecords() const { return m_roots; }
	unsigned GetRecordsUsed() const { return m_recordsUsed; }

private:
	Record* NewRecord(const std::string& sectionName, const std::string& fileName, int line);
	static Record* Find(const std::list<Record*>& records, const std::string& sectionName,
						const std::string& fileName, int line);

	unsigned m_recordsUsed;
	int m_frame;
	std::list<Record*> m_flat;
	// Flat records in entry order; a stack rather than parent links, since a
	// section entered inside itself is one flat record.
	std::vector<Record*> m_flatStack;
	std::list<Record*> m_roots;
	Record* m_currentTree;
	// Grows at the end only, which keeps every record in place.
	std::deque<Record> m_pool;
};

}  // namespace vorn

#endif
