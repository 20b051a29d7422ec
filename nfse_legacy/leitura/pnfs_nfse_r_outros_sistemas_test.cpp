// Other systems' RPS read, written and read again by the layout's reader and writer: every leaf
// value of the input comes back, except where the table names the layout's rule that drops or
// changes it. The documents: the examples of the Nota Carioca manual (ABRASF 1.00, in the shared
// provider schemas), and batches written by other systems' bindings of the Ginfes 3.01 and Betha
// 2.02 schemas (testdata/outro_sistema_*.xml, written by the Python peers of ../shared/peers:
// `medir_pares.ginfes(2)` and `medir_pares.betha(2)`, generateDS's and xsdata's writers).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "nfse_legacy/escrita/pnfs_nfse_w.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/municipios/municipios_nfse.h"
#include "platform/rtl/string_list.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

namespace fs = std::filesystem;
using Folhas = std::vector<std::pair<std::string, std::string>>;

// Every leaf element of the first group `grupo` of a text (name without its prefix, value), in
// document order.
Folhas OutrosFolhas(const std::string& xml, const std::string& grupo) {
  Folhas folhas;
  const std::regex abertura("<([A-Za-z0-9]+:)?" + grupo + "[ >]");
  std::smatch m;
  if (!std::regex_search(xml, m, abertura)) return folhas;
  const size_t inicio = static_cast<size_t>(m.position(0));
  const std::regex fechamento("</([A-Za-z0-9]+:)?" + grupo + ">");
  std::smatch f;
  const std::string resto = xml.substr(inicio);
  if (!std::regex_search(resto, f, fechamento)) return folhas;
  const std::string trecho = resto.substr(0, static_cast<size_t>(f.position(0)));
  static const std::regex folha("<(?:[A-Za-z0-9]+:)?([A-Za-z]+)>([^<]+)</(?:[A-Za-z0-9]+:)?\\1>");
  for (auto it = std::sregex_iterator(trecho.begin(), trecho.end(), folha); it != std::sregex_iterator(); ++it)
    folhas.emplace_back((*it)[1].str(), (*it)[2].str());
  return folhas;
}

// Two leaf values alike: as written, or as the same number ("0" and "0.00", "7000000" and "07000000").
bool OutrosMesmoValor(const std::string& a, const std::string& b) {
  if (a == b) return true;
  static const std::regex numero("-?[0-9]+(\\.[0-9]+)?");
  if (!std::regex_match(a, numero) || !std::regex_match(b, numero)) return false;
  return std::stod(a) == std::stod(b);
}

// A layout's rule that drops or changes an input leaf: the element, the value it applies to
// (empty: any) and what the writer does with it.
struct OutrosRegra {
  const char* elemento;
  const char* valor;
  const char* regra;
};

struct OutrosDocumento {
  const char* nome;
  fs::path arquivo;
  TnfseProvedor provedor;
  TLayOutXML layout;
  TVersaoNFSe versao;
  const char* url;     // the namespace the writer is given (the provider file's)
  const char* grupo;   // the RPS's group whose leaves are compared
  const char* fimRps;  // the end of the first RPS in the document
  std::vector<OutrosRegra> regras;
};

std::vector<OutrosDocumento> OutrosDocumentos() {
  const fs::path carioca = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "ISSRio" /
                           "exemplos-nota-carioca";
  const fs::path aqui = orvo::testing::SourceDir() / "nfse_legacy" / "leitura" / "testdata";
  const OutrosRegra zeroOpcional{"ValorDeducoes", "0", "an optional amount of 0 is left out (occurrence 0)"};
  return {
      {"Nota Carioca GerarNfseEnvio", carioca / "GerarNfseEnvio.xml", proRJ, loABRASFv1, ve100, "", "InfRps",
       "</Rps>", {zeroOpcional}},
      {"Nota Carioca EnviarLoteRpsEnvio", carioca / "EnviarLoteRpsEnvio.xml", proRJ, loABRASFv1, ve100, "", "InfRps",
       "</Rps>", {zeroOpcional}},
      {"Ginfes 3.01 (generateDS)",
       aqui / "outro_sistema_ginfes_lote.xml",
       proGINFES,
       loABRASFv1,
       ve100,
       "",
       "InfRps",
       "</Rps>",
       {{"ValorDeducoes", "0", "an optional amount of 0 is left out (occurrence 0)"},
        {"ValorInss", "0", "an optional amount of 0 is left out (occurrence 0)"},
        {"ValorIr", "0", "an optional amount of 0 is left out (occurrence 0)"},
        {"ValorCsll", "0", "an optional amount of 0 is left out (occurrence 0)"},
        {"OutrasRetencoes", "0", "an optional amount of 0 is left out (occurrence 0)"},
        {"ItemListaServico", "1401", "the reader keeps the list item in the list's form, 14.01, which Ginfes takes"}}},
      {"Betha 2.02 (xsdata)", aqui / "outro_sistema_betha_202_lote.xml", proBethav2, loABRASFv2, ve200,
       "http://www.betha.com.br/e-nota-contribuinte-ws", "InfDeclaracaoPrestacaoServico",
       "</ns0:InfDeclaracaoPrestacaoServico></ns0:Rps>", {}},
  };
}

void PrintTo(const OutrosDocumento& d, std::ostream* os) { *os << d.nome; }

class OutrosSistemasIdaEVolta : public ::testing::TestWithParam<OutrosDocumento> {};

bool OutrosLer(const std::string& texto, TnfseProvedor provedor, TNFSe& nota) {
  TNFSeR leitor(nota);
  leitor.Provedor = provedor;
  leitor.Leitor.Arquivo = texto;
  return leitor.LerXml();
}

TEST_P(OutrosSistemasIdaEVolta, EveryLeafOfTheInputComesBackOrItsRuleIsNamed) {
  const OutrosDocumento& d = GetParam();
  const std::string original = orvo::testing::ReadFileBytes(d.arquivo);
  const Folhas folhas = OutrosFolhas(original, d.grupo);
  ASSERT_GT(folhas.size(), 15u) << original;

  TNFSe lida;
  const size_t fim = original.find(d.fimRps);
  ASSERT_NE(fim, std::string::npos);
  ASSERT_TRUE(OutrosLer(original.substr(0, fim + std::string(d.fimRps).size()), d.provedor, lida));
  TNFSeW facade{&lida};
  facade.SetLayOutXML(d.layout);
  TNFSeWClass& w = facade.NFSeWClass();
  w.Provedor = d.provedor;
  w.VersaoNFSe = d.versao;
  w.URL = d.url;
  w.Identificador = "Id";
  facade.GerarXml();
  const std::string escrito = w.Gerador.ArquivoFormatoXML;
  Folhas saida = OutrosFolhas(escrito, d.grupo);
  for (const auto& [nome, valor] : folhas) {
    const auto achada = std::find_if(saida.begin(), saida.end(), [&](const auto& f) {
      return f.first == nome && OutrosMesmoValor(f.second, valor);
    });
    if (achada != saida.end()) {
      saida.erase(achada);  // each leaf of the input matched once
      continue;
    }
    const bool regra = std::any_of(d.regras.begin(), d.regras.end(), [&](const OutrosRegra& r) {
      return nome == r.elemento && (*r.valor == 0 || OutrosMesmoValor(valor, r.valor));
    });
    EXPECT_TRUE(regra) << "<" << nome << ">" << valor << " did not come back in\n" << escrito;
  }

  // Read again, the note is the one read first.
  TNFSe de_novo;
  ASSERT_TRUE(OutrosLer(escrito, d.provedor, de_novo)) << escrito;
  EXPECT_EQ(de_novo.IdentificacaoRps.Numero, lida.IdentificacaoRps.Numero);
  EXPECT_EQ(de_novo.IdentificacaoRps.Serie, lida.IdentificacaoRps.Serie);
  EXPECT_EQ(de_novo.Servico.Valores.ValorServicos, lida.Servico.Valores.ValorServicos);
  EXPECT_EQ(de_novo.Servico.Valores.ValorIss, lida.Servico.Valores.ValorIss);
  EXPECT_DOUBLE_EQ(de_novo.Servico.Valores.Aliquota, lida.Servico.Valores.Aliquota);
  EXPECT_EQ(de_novo.Servico.ItemListaServico, lida.Servico.ItemListaServico);
  EXPECT_EQ(de_novo.Servico.Discriminacao, lida.Servico.Discriminacao);
  EXPECT_EQ(de_novo.Tomador.RazaoSocial, lida.Tomador.RazaoSocial);
  EXPECT_EQ(de_novo.Tomador.IdentificacaoTomador.CpfCnpj, lida.Tomador.IdentificacaoTomador.CpfCnpj);
  EXPECT_EQ(de_novo.Tomador.Endereco.CEP, lida.Tomador.Endereco.CEP);
  EXPECT_EQ(de_novo.Prestador.Cnpj, lida.Prestador.Cnpj);
  EXPECT_EQ(de_novo.DataEmissao, lida.DataEmissao);
}

INSTANTIATE_TEST_SUITE_P(Documentos, OutrosSistemasIdaEVolta, ::testing::ValuesIn(OutrosDocumentos()),
                         [](const ::testing::TestParamInfo<OutrosDocumento>& i) {
                           std::string nome;
                           for (const char ch : std::string(i.param.nome))
                             if (std::isalnum(static_cast<unsigned char>(ch))) nome += ch;
                           return nome;
                         });

// IPM's RPS as two other systems write it (sped-nfse-ipm's signed example, in ISO-8859-1, and
// Uninfe's 1.2 batch): every value reads, the yes/no fields as IPM writes them ("S"/"N"), the item's
// situation 0 as a service taxed in full, not withheld; written again, the IPM writer gives back the
// same flag and situation.
TEST(OutrosSistemasIpm, TheTwoIpmDocumentsOfOtherSystemsReadWhole) {
  struct Caso {
    const char* arquivo;
    const char* prestador;  // CNPJ
    const char* tom_prestador, *tom_tomador;
    const char* tomador;    // name
    const char* documento;  // the taker's CPF as read (padded to 11)
    const char* descritivo;
    const char* item;
    Currency valor;
    TnfseNaturezaOperacao natureza;  // tributa_municipio_prestador S: 1, N: 2
    const char* tributa;
  };
  const fs::path pasta = orvo::testing::SharedDataDir() / "samples" / "nfse-older";
  for (const Caso& c : {Caso{"ipm-sped-nfse-ipm-exemplo-assinado.xml", "22222222000191", "8291", "8291",
                             "Nome do Tomador de servi\xC3\xA7o", "00062279342", "descritivo do servi\xC3\xA7o realizado",
                             "0702", Currency(100), no1, "S"},
                        Caso{"ipm-uninfe-recepcionar-lote-rps.xml", "09117473333250", "7749", "7829", "EMPRESA TESTE",
                             "77988006037", "SERVICO DESENVOLVIMENTO DE SISTEMAS", "0101", Currency(0.10), no2, "N"}}) {
    SCOPED_TRACE(c.arquivo);
    rtl::TTextEncoding codificacao;
    const std::string texto = rtl::DecodeTextFile(orvo::testing::ReadFileBytes(pasta / c.arquivo), codificacao);
    TNFSe n;
    ASSERT_TRUE(OutrosLer(texto, proIPM, n));
    EXPECT_EQ(n.Prestador.Cnpj, c.prestador);
    EXPECT_EQ(n.PrestadorServico.Endereco.CodigoMunicipio, CodigoTOMParaIBGENFSe(c.tom_prestador));
    EXPECT_EQ(n.Tomador.Endereco.CodigoMunicipio, CodigoTOMParaIBGENFSe(c.tom_tomador));
    EXPECT_EQ(n.Tomador.RazaoSocial, c.tomador);
    EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, c.documento);
    EXPECT_FALSE(n.Tomador.Endereco.Endereco.empty());
    EXPECT_FALSE(n.Tomador.Endereco.Bairro.empty());
    EXPECT_FALSE(n.Tomador.Endereco.CEP.empty());
    EXPECT_EQ(n.Servico.Valores.ValorServicos, c.valor);
    EXPECT_EQ(n.Servico.Valores.Aliquota, 2.0);
    EXPECT_EQ(n.Servico.Valores.IssRetido, stNormal);
    EXPECT_EQ(n.Servico.Valores.ValorIssRetido, Currency(0));
    EXPECT_EQ(n.NaturezaOperacao, c.natureza);
    ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
    EXPECT_EQ(n.Servico.ItemServico[0]->ItemListaServico, c.item);
    EXPECT_EQ(n.Servico.ItemServico[0]->Descricao, c.descritivo);
    EXPECT_EQ(n.Servico.ItemServico[0]->ValorServicos, c.valor);

    TNFSeW facade{&n};
    facade.SetLayOutXML(loIPM);
    facade.NFSeWClass().Identificador = "id";
    facade.GerarXml();
    const std::string escrito = facade.NFSeWClass().Gerador.ArquivoFormatoXML;
    EXPECT_NE(escrito.find(std::string("<tributa_municipio_prestador>") + c.tributa + "</tributa_municipio_prestador>"),
              std::string::npos)
        << escrito;
    EXPECT_NE(escrito.find("<situacao_tributaria>0</situacao_tributaria>"), std::string::npos) << escrito;
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy
