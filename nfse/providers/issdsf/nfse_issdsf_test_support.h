// nfse/providers/issdsf/nfse_issdsf_test_support.h — the tests' ISSDSF and ISSCampinas city: a
// filled note, the check the city makes of each RPS's digest (recomputed from the RPS's own
// elements by the openssl tool) and its replies.
#pragma once
#include <string>
#include <vector>

#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
#include "nfse/model/nfse_classes.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "tests/support/conferencia_independente.h"

namespace orvo::nfse::teste {

// A note of a company in Campinas (3509502, TOM 6291) to a company taker of São Paulo (3550308,
// TOM 7107): two items totalling 1000, two deductions totalling 150.25, replacing RPS 7.
inline void PreencherNotaISSDSF(TNFSe& n) {
  n.IdentificacaoRps.Numero = "33";
  n.IdentificacaoRps.Serie = "NF";
  n.DataEmissaoRps = rtl::EncodeDateTime(2024, 6, 21, 10, 30, 0, 0);
  n.DataEmissao = rtl::EncodeDateTime(2024, 6, 22, 9, 0, 0, 0);
  n.RpsSubstituido.Numero = "7";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "123456";
  n.Prestador.RazaoSocial = "Empresa de Teste Ltda";
  n.Prestador.Endereco.xMunicipio = "Campinas";
  n.Prestador.Endereco.CodigoMunicipio = "3509502";
  n.Prestador.Contato.Telefone = "(19) 3232-1000";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12.345.678/0001-95";
  n.Tomador.RazaoSocial = "Cliente & Filhos";
  n.Tomador.Endereco.TipoLogradouro = "Rua";
  n.Tomador.Endereco.Endereco = "das Flores";
  n.Tomador.Endereco.Numero = "10";
  n.Tomador.Endereco.Complemento = "Sala 2";
  n.Tomador.Endereco.TipoBairro = "Bairro";
  n.Tomador.Endereco.Bairro = "Centro";
  n.Tomador.Endereco.CodigoMunicipio = "3550308";
  n.Tomador.Endereco.xMunicipio = "Sao Paulo";
  n.Tomador.Endereco.CEP = "01001-000";
  n.Tomador.Contato.Email = "cliente@exemplo.com.br";
  n.Tomador.Contato.Telefone = "(11) 98765-4321";
  n.Servico.CodigoCnae = "6201501";
  n.Servico.ItemListaServico = "01.07";
  n.Servico.CodigoMunicipio = "3509502";
  n.Servico.Operacao = TOperacao::toComDeducaoMateriais;
  n.Servico.Tributacao = TTributacao::ttTributavel;
  n.OutrasInformacoes = "Desenvolvimento de sistemas";
  TValores& v = n.Servico.Valores;
  v.ValorServicos = 1000;
  v.ValorDeducoes = 150.25;
  v.Aliquota = 5;
  v.IssRetido = TnfseSituacaoTributaria::stNormal;
  v.ValorPis = 6.5;
  v.ValorCofins = 30;
  v.AliquotaPis = 0.65;
  v.AliquotaCofins = 3;
  TDeducaoCollectionItem& d1 = *n.Servico.Deducao.New();
  d1.DeducaoPor = TDeducaoPor::dpValor;
  d1.TipoDeducao = TTipoDeducao::tdMateriais;
  d1.CpfCnpjReferencia = "11.222.333/0001-81";
  d1.NumeroNFReferencia = "55";
  d1.ValorTotalReferencia = 300;
  d1.ValorDeduzir = 100;
  TDeducaoCollectionItem& d2 = *n.Servico.Deducao.New();
  d2.DeducaoPor = TDeducaoPor::dpPercentual;
  d2.TipoDeducao = TTipoDeducao::tdSubEmpreitada;
  d2.PercentualDeduzir = 5;
  d2.ValorDeduzir = 50.25;
  TItemServicoCollectionItem& i1 = *n.Servico.ItemServico.New();
  i1.Descricao = "Analise";
  i1.Quantidade = 2;
  i1.ValorUnitario = 300;
  i1.ValorTotal = 600;
  i1.Tributavel = TnfseSimNao::snSim;
  TItemServicoCollectionItem& i2 = *n.Servico.ItemServico.New();
  i2.Descricao = "Suporte";
  i2.Quantidade = 1;
  i2.ValorUnitario = 400.5;
  i2.ValorTotal = 400;
  i2.Tributavel = TnfseSimNao::snNao;
}


// What the city finds wrong with the digests of the RPS of a batch message: for each "RPS" the text
// rebuilt from its own elements (registration, series, number, date, taxation, situation, the
// collection letter as the retention letter, the items' total less the deductions, the
// deductions, the activity and the taker) hashed by the openssl tool against its "Assinatura".
// Empty when every digest matches.
inline std::string ConferirResumosDoLote(const std::string& AMensagem) {
  dfe::TOrvoXmlDocument doc;
  doc.LoadFromXml(AMensagem);
  const dfe::TOrvoXmlNode* lote = doc.Root() ? doc.Root()->Childrens().FindAnyNs("Lote") : nullptr;
  if (!lote) return "no Lote";
  std::string achados;
  for (const dfe::TOrvoXmlNode* rps : lote->Childrens().FindAllAnyNs("RPS")) {
    const auto texto = [rps](const char* nome) {
      const dfe::TOrvoXmlNode* no = rps->Childrens().FindAnyNs(nome);
      return no ? no->Content() : std::string();
    };
    const auto soma = [rps](const char* lista, const char* item, const char* campo) {
      double total = 0;
      if (const dfe::TOrvoXmlNode* l = rps->Childrens().FindAnyNs(lista))
        for (const dfe::TOrvoXmlNode* i : l->Childrens().FindAllAnyNs(item))
          if (const dfe::TOrvoXmlNode* v = i->Childrens().FindAnyNs(campo)) total += std::stod(v->Content());
      return total;
    };
    const auto valor = [](double v) {
      return foundation::PreencherComZeros(foundation::FiltrarDigitos(rtl::FormatFloatDecimals(v, 2, ".")), 15);
    };
    const std::string recolhimento = texto("TipoRecolhimento");
    const double servicos = soma("Itens", "Item", "ValorTotal");
    const double deducoes = soma("Deducoes", "Deducao", "ValorDeduzir");
    const std::string data = foundation::FiltrarDigitos(texto("DataEmissaoRPS").substr(0, 10));
    const std::string esperado =
        foundation::PreencherComZeros(texto("InscricaoMunicipalPrestador"), 11) +
        foundation::CompletarADireita(texto("SerieRPS"), 5) + foundation::PreencherComZeros(texto("NumeroRPS"), 12) +
        data + texto("Tributacao") + " " + texto("SituacaoRPS") +
        (recolhimento == "A" ? "N" : recolhimento == "R" ? "S" : "") + valor(servicos - deducoes) + valor(deducoes) +
        foundation::PreencherComZeros(texto("CodigoAtividade"), 10) +
        foundation::PreencherComZeros(texto("CPFCNPJTomador"), 14);
    const std::string achado = orvo::testing::ConferirResumo(rtl::Utf8ToCp1252(esperado),
                                                             orvo::testing::AlgoritmoResumo::SHA1,
                                                             orvo::testing::FormaResumo::Hex, texto("Assinatura"));
    if (!achado.empty()) achados += "RPS " + texto("NumeroRPS") + ": " + achado + "\n";
  }
  return achados;
}

}  // namespace orvo::nfse::teste
