package programs.inventory;

import java.util.ArrayList;
import java.util.Comparator;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.TreeMap;
import java.util.stream.Collectors;

// Streams, collectors, Optional and comparators over records, with lambdas capturing locals.
public class Inventory {
    record Item(String name, String category, int qty, double price) {
        double value() {
            return qty * price;
        }
    }

    public static void main(String[] args) {
        List<Item> items = new ArrayList<>(List.of(
                new Item("bolt", "hardware", 120, 0.05), new Item("nut", "hardware", 300, 0.02),
                new Item("glue", "supplies", 4, 3.5), new Item("tape", "supplies", 0, 2.25),
                new Item("saw", "tools", 2, 24.99), new Item("drill", "tools", 1, 89.0)));
        double minValue = 5.0;
        Map<String, Double> byCategory = items.stream().filter(i -> i.qty() > 0)
                .collect(Collectors.groupingBy(Item::category, TreeMap::new, Collectors.summingDouble(Item::value)));
        byCategory.forEach((k, v) -> System.out.printf("%s %.2f%n", k, v));
        List<String> valuable = items.stream().filter(i -> i.value() >= minValue)
                .sorted(Comparator.comparingDouble(Item::value).reversed().thenComparing(Item::name))
                .map(i -> i.name() + "=" + Math.round(i.value() * 100) / 100.0).collect(Collectors.toList());
        System.out.println(valuable);
        Optional<Item> cheapest = items.stream().min(Comparator.comparingDouble(Item::price));
        System.out.println(cheapest.map(Item::name).orElse("none") + " "
                + items.stream().filter(i -> i.qty() > 1000).findFirst().map(Item::name).orElse("none"));
        Map<Boolean, Long> stocked = items.stream().collect(Collectors.partitioningBy(i -> i.qty() > 0, Collectors.counting()));
        System.out.println(stocked);
        Map<String, Integer> counts = new LinkedHashMap<>();
        for (Item i : items) counts.merge(i.category(), i.qty(), Integer::sum);
        System.out.println(counts + " " + items.stream().mapToInt(Item::qty).summaryStatistics());
        String names = items.stream().map(Item::name).filter(n -> n.length() == 4).collect(Collectors.joining("+"));
        System.out.println(names + " " + items.stream().anyMatch(i -> i.price() > 50) + items.stream().allMatch(i -> i.qty() >= 0));
    }
}
