// A 4.00 NF-e of 990 items (the most one note may carry) read tag by tag into an empty NF-e:
// every item cut out of the text and read. Freed memory is kept between notes as the monitor
// keeps it.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "legacy_readers/qzd_nfe_r.h"
#include "platform/rtl/process_memory.h"

namespace {

using namespace orvo;

// Freed memory is kept for the next document, as the monitor keeps it.
const bool kMemoriaComoNoMonitor = [] {
  rtl::KeepFreedMemoryForReuse();
  return true;
}();

// A sale of the given number of items, each with its product, ICMS, PIS and COFINS.
std::string Nota(int itens) {
  std::string t =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
      "<NFe><infNFe versao=\"4.00\" Id=\"NFe35240511222333000181550010000001001123456780\"><ide><cUF>35</cUF>"
      "<cNF>12345678</cNF><natOp>VENDA</natOp><mod>55</mod><serie>1</serie><nNF>100</nNF>"
      "<dhEmi>2024-05-06T10:20:30-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG><tpImp>1</tpImp>"
      "<tpEmis>1</tpEmis><cDV>0</cDV><tpAmb>2</tpAmb><finNFe>1</finNFe><indFinal>1</indFinal><indPres>1</indPres>"
      "<procEmi>0</procEmi><verProc>1.0</verProc></ide><emit><CNPJ>11222333000181</CNPJ><xNome>EMPRESA</xNome>"
      "<enderEmit><xLgr>RUA DAS FLORES</xLgr><nro>100</nro><xBairro>CENTRO</xBairro><cMun>3550308</cMun>"
      "<xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01001000</CEP></enderEmit><IE>110042490114</IE><CRT>3</CRT></emit>"
      "<dest><CPF>12345678909</CPF><xNome>CLIENTE</xNome><enderDest><xLgr>AV BRASIL</xLgr><cMun>3550308</cMun>"
      "</enderDest><indIEDest>9</indIEDest></dest>";
  for (int i = 1; i <= itens; ++i) {
    const std::string n = std::to_string(i);
    t += "<det nItem=\"" + n + "\"><prod><cProd>" + n + "</cProd><cEAN>SEM GTIN</cEAN><xProd>PRODUTO DE TESTE " + n +
         "</xProd><NCM>61091000</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>2.0000</qCom>"
         "<vUnCom>10.1234567890</vUnCom><vProd>20.25</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib>"
         "<qTrib>2.0000</qTrib><vUnTrib>10.1234567890</vUnTrib><indTot>1</indTot></prod><imposto>"
         "<vTotTrib>5.45</vTotTrib><ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>20.25</vBC>"
         "<pICMS>18.00</pICMS><vICMS>3.65</vICMS></ICMS00></ICMS><PIS><PISAliq><CST>01</CST><vBC>20.25</vBC>"
         "<pPIS>1.65</pPIS><vPIS>0.33</vPIS></PISAliq></PIS><COFINS><COFINSAliq><CST>01</CST><vBC>20.25</vBC>"
         "<pCOFINS>7.60</pCOFINS><vCOFINS>1.54</vCOFINS></COFINSAliq></COFINS></imposto>"
         "<infAdProd>ITEM " + n + "</infAdProd></det>\r\n";
  }
  t += "<total><ICMSTot><vBC>20047.50</vBC><vNF>20047.50</vNF></ICMSTot></total><transp><modFrete>9</modFrete></transp>"
       "<pag><detPag><tPag>01</tPag><vPag>20047.50</vPag></detPag></pag></infNFe></NFe>"
       "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>35240511222333000181550010000001001123456780</chNFe>"
       "<dhRecbto>2024-05-06T10:21:00-03:00</dhRecbto><nProt>135240000000001</nProt><cStat>100</cStat>"
       "<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>";
  return t;
}

void BM_TNFeRNota990Itens(benchmark::State& state) {
  const std::string texto = Nota(990);
  for (auto _ : state) {
    nfe::TNFe nfe;
    legacy_readers::TNFeR leitor(nfe);
    leitor.Leitor.Arquivo = texto;
    if (!leitor.LerXml() || nfe.Det.Count() != 990) throw std::runtime_error("nota não lida");
    benchmark::DoNotOptimize(nfe.Det.Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(texto.size()));
}
BENCHMARK(BM_TNFeRNota990Itens)->Unit(benchmark::kMillisecond);

}  // namespace

