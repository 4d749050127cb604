package com.citygame.host;

import java.util.ArrayList;
import java.util.List;

/**
 * Test stand-in for the activity that hosts the game on a device. It records
 * every call made on it, throws from one method, and answers through the
 * native method the game registers: at once on the calling thread for a
 * video, from a thread of its own for the e-mail request.
 */
public class GameActivity {
    public static GameActivity currentActivity;

    private static final List<String> calls = new ArrayList<>();
    private static final List<Thread> answering = new ArrayList<>();

    public static native void nativeSendMessage(String objectName, String method, String value);

    /** Every call so far, one per line: the method, then its arguments, separated by '|'. */
    public static synchronized String callLog() {
        return String.join("\n", calls);
    }

    public static synchronized void clear() {
        calls.clear();
    }

    /** Waits until every answer sent from a thread of its own has been handed to the game. */
    public static void awaitAnswers() throws InterruptedException {
        List<Thread> threads;
        synchronized (GameActivity.class) {
            threads = new ArrayList<>(answering);
            answering.clear();
        }
        for (Thread t : threads) {
            t.join();
        }
    }

    private static synchronized void record(String line) {
        calls.add(line);
    }

    public void GetCarVideo() {
        record("GetCarVideo");
        nativeSendMessage("ADManager", "Video_CallBack", "");
    }

    public void MapAD() {
        record("MapAD");
    }

    public void CleanPackageData() {
        record("CleanPackageData");
        throw new IllegalStateException("storage locked");
    }

    public void SetEmail(String objectName, String method, String value) {
        record("SetEmail|" + objectName + "|" + method + "|" + value);
        Thread t = new Thread(() -> nativeSendMessage(objectName, method, "客服" + value + "\uD83D\uDCE7"));
        synchronized (GameActivity.class) {
            answering.add(t);
        }
        t.start();
    }

    /** Has the name of a form 1 method but not its signature. */
    public void Policy(String unexpected) {
        record("Policy|" + unexpected);
    }
}
