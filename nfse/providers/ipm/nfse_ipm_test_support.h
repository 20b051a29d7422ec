// nfse/providers/ipm/nfse_ipm_test_support.h — the IPM layout as a provider of the IPM layout
// drives it: a provider with IPM's writer, reader and code tables (version 1.00 or 1.01) and no
// web service, and an IPM note of the tests: a provider in Arapongas (PR), a company taker in
// Campo Largo (PR) and two service lines, the first without its own rate and description (the
// writer folds the lines into the note first, so the note's rate is the last line's).
#pragma once
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "nfse/model/nfse_classes.h"
#include "nfse/provider/nfse_provider_sem_fases_test_support.h"
#include "nfse/providers/ipm/nfse_ipm_codigos.h"
#include "nfse/providers/ipm/nfse_r_ipm.h"
#include "nfse/providers/ipm/nfse_w_ipm.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse::teste {

class TProvedorLeiauteIpm : public TProvedorSemFases {
 public:
  using TProvedorSemFases::TProvedorSemFases;
  bool Versao101 = false;

  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override {
    std::unique_ptr<TNFSeWClass> escritor;
    if (Versao101)
      escritor = TNFSeWClass::Criar<TNFSeW_IPM101>(*this);
    else
      escritor = TNFSeWClass::Criar<TNFSeW_IPM>(*this);
    escritor->NFSe = &ANFSe;
    return escritor;
  }
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override {
    std::unique_ptr<TNFSeRClass> leitor;
    if (Versao101)
      leitor = std::make_unique<TNFSeR_IPM101>(*this);
    else
      leitor = std::make_unique<TNFSeR_IPM>(*this);
    leitor->NFSe = &ANFSe;
    return leitor;
  }
  std::string SimNaoToStr(TnfseSimNao t) override { return SimNaoParaStrIpm(t); }
  TnfseSimNao StrToSimNao(bool& ok, std::string_view s) override { return StrParaSimNaoIpm(ok, s); }
  std::string SimNaoOpcToStr(TnfseSimNaoOpc t) override { return SimNaoOpcParaStrIpm(t); }
  TnfseSimNaoOpc StrToSimNaoOpc(bool& ok, std::string_view s) override { return StrParaSimNaoOpcIpm(ok, s); }
  std::string CondicaoPagToStr(TnfseCondicaoPagamento t) override { return CondicaoPagParaStrIpm(t); }
  TnfseCondicaoPagamento StrToCondicaoPag(bool& ok, std::string_view s) override {
    return StrParaCondicaoPagIpm(ok, s);
  }
};

// The local names of the children of the first element AGrupo of the text, in order.
inline std::vector<std::string> FilhosDoGrupoIpm(const std::string& xml, const std::string& AGrupo) {
  std::vector<std::string> r;
  std::smatch abre;
  if (!std::regex_search(xml, abre, std::regex("<" + AGrupo + "( [^>]*)?>"))) return r;
  const std::string resto = abre.suffix().str();
  int nivel = 0;
  static const std::regex marca("<(/?)([A-Za-z_]+)[^>]*?(/?)>");
  for (auto it = std::sregex_iterator(resto.begin(), resto.end(), marca); it != std::sregex_iterator(); ++it) {
    if ((*it)[1].length() > 0) {
      if (nivel-- == 0) break;
      continue;
    }
    if (nivel == 0) r.push_back((*it)[2].str());
    if ((*it)[3].length() == 0) ++nivel;
  }
  return r;
}

// IBGE codes of the note's cities and their TOM codes (IPM's own city list has them too).
inline constexpr const char* kIbgeArapongas = "4101507";
inline constexpr const char* kTomArapongas = "7427";
inline constexpr const char* kIbgeCampoLargo = "4104204";
inline constexpr const char* kTomCampoLargo = "7481";

inline void PreencherNotaIpm(TNFSe& n, const std::string& rps = "17") {
  n.IdentificacaoRps.Numero = rps;
  n.IdentificacaoRps.Serie = "1";
  n.DataEmissaoRps = rtl::EncodeDateTime(2026, 12, 14, 9, 30, 5, 0);
  n.Competencia = rtl::EncodeDate(2026, 12, 1);
  n.OutrasInformacoes = "Pedido 55";
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11.222.333/0001-81";
  n.Prestador.Endereco.CodigoMunicipio = kIbgeArapongas;
  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.Tipo = TTipoPessoa::tpPJforaMunicipio;
  t.IdentificacaoTomador.CpfCnpj = "12345678000195";
  t.IdentificacaoTomador.InscricaoEstadual = "90.123.456-7";
  t.RazaoSocial = "Cliente Exemplo Ltda";
  t.NomeFantasia = "Exemplo";
  t.Endereco.Endereco = "Rua das Flores";
  t.Endereco.Numero = "10";
  t.Endereco.Complemento = "Sala 2";
  t.Endereco.PontoReferencia = "Perto da praca";
  t.Endereco.Bairro = "Centro";
  t.Endereco.CodigoMunicipio = kIbgeCampoLargo;
  t.Endereco.CEP = "83601-000";
  t.Contato.DDD = "41";
  t.Contato.Telefone = "32921000";
  t.Contato.Email = "cliente@exemplo.com.br";
  TValores& v = n.Servico.Valores;
  v.ValorServicos = 1500;
  v.ValorIr = 7.25;
  v.Aliquota = 2.5;
  n.Servico.Discriminacao = "Servicos do mes";
  const struct {
    const char* codigo;
    const char* descricao;
    double quantidade, unitario, aliquota, desconto;
    int situacao;
  } linhas[] = {
      {"108", "", 1, 500, 0, 0, 0},
      {"107", "Suporte tecnico", 2, 500, 3, 12.5, 0},
  };
  for (const auto& l : linhas) {
    TItemServicoCollectionItem* item = n.Servico.ItemServico.New();
    item->TribMunPrestador = TnfseSimNao::snSim;
    item->CodMunPrestacao = kIbgeArapongas;
    item->TipoUnidade = TUnidade::tuQtde;
    item->ItemListaServico = l.codigo;
    item->Descricao = l.descricao;
    item->Quantidade = l.quantidade;
    item->ValorUnitario = l.unitario;
    item->ValorTotal = l.quantidade * l.unitario;
    item->ValorTributavel = item->ValorTotal;
    item->Aliquota = l.aliquota;
    item->DescontoIncondicionado = l.desconto;
    item->SituacaoTributaria = l.situacao;
    item->CodigoCnae = "6201501";
    item->RetidoPIS = TnfseSimNao::snSim;
  }
}

}  // namespace orvo::nfse::teste
