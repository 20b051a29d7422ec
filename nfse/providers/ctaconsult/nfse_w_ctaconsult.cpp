// nfse/providers/ctaconsult/nfse_w_ctaconsult.cpp — CTAConsult's note document.
#include "nfse/providers/ctaconsult/nfse_w_ctaconsult.h"

#include "foundation/util_strings.h"
#include "nfse/codes/nfse_codigo_tom.h"
#include "nfse/provider/nfse_provider_base.h"
#include "platform/rtl/integer_text.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

// The city takes at most this many service items and federal taxes per note.
constexpr int kMaximoDeItensCTAConsult = 99;

// The TOM code of an IBGE code held as text (0 when it is no number).
std::string TomCTAConsult(const std::string& ACodigoIBGE) {
  int32_t codigo = 0;
  if (!rtl::TryStrToInt(ACodigoIBGE, codigo)) codigo = 0;
  return CodigoIBGEParaTOMNFSeX(codigo);
}

}  // namespace

bool TNFSeW_CTAConsult::GerarXml() {
  AjustarOpcoes();
  ListaDeAlertas.Clear();
  Document().Clear();
  const TNFSe& n = *NFSe;
  const TDadosServico& s = n.Servico;
  const TValores& v = s.Valores;
  TNode raiz = NovoElemento("nfse");
  dfe::TOrvoXmlNode* nfse = raiz.get();
  Document().SetRoot(std::move(raiz));

  const auto grupo = [&](dfe::TOrvoXmlNode* pai, const std::string& nome) {
    TNode no = NovoElemento(nome);
    dfe::TOrvoXmlNode* p = no.get();
    pai->AppendChild(std::move(no));
    return p;
  };
  const auto campo = [&](dfe::TOrvoXmlNode* pai, TOrvoTipoCampo tipo, const char* tag, int16_t min, int16_t max,
                         int16_t ocorrencia, const rtl::Variant& valor) {
    pai->AppendChild(GerarCampo(tipo, "#1", tag, min, max, ocorrencia, valor, ""));
  };
  const std::string quebra = Owner().ConfigGeral().QuebradeLinha;
  const std::string discriminacao = foundation::SubstituirTextoRapido(s.Discriminacao, Opcoes().QuebraLinha, quebra);

  // A text shorter than a CNPJ is a person's CPF.
  const auto pessoa = [&](dfe::TOrvoXmlNode* pai, const std::string& cpfCnpj) {
    const bool cnpj = cpfCnpj.size() >= 14;
    campo(pai, tcStr, "tipoPessoa", 1, 1, 1, cnpj ? "2" : "1");
    if (cnpj)
      campo(pai, tcStr, "cnpj", 14, 14, 1, cpfCnpj);
    else
      campo(pai, tcStr, "cpf", 11, 11, 1, cpfCnpj);
  };
  const auto endereco = [&](dfe::TOrvoXmlNode* pai, const TEndereco& e) {
    dfe::TOrvoXmlNode* g = grupo(pai, "endereco");
    campo(g, tcStr, "logradouro", 1, 60, 1, e.Endereco + ", " + e.Numero);
    campo(g, tcStr, "complemento", 1, 60, 1, e.Complemento);
    campo(g, tcStr, "bairro", 1, 60, 1, e.Bairro);
    campo(g, tcStr, "cep", 1, 8, 1, e.CEP);
    // "codigoMunipio" is the city's own spelling.
    campo(g, tcStr, "codigoMunipio", 1, 5, 1, TomCTAConsult(e.CodigoMunicipio));
    campo(g, tcStr, "descricaoMunicipio", 1, 60, 1, e.xMunicipio);
    campo(g, tcStr, "codigoEstado", 2, 2, 1, e.UF);
    campo(g, tcStr, "descricaoEstado", 2, 2, 1, e.UF);
  };
  const auto contato = [&](dfe::TOrvoXmlNode* pai, const TContato& c, int16_t ocorrencia) {
    campo(pai, tcStr, "email", 1, 100, ocorrencia, c.Email);
    campo(pai, tcStr, "telefoneDdd", 1, 2, ocorrencia, c.DDD);
    campo(pai, tcStr, "telefoneNumero", 1, 10, ocorrencia, c.Telefone);
  };

  const TDadosPrestador& p = n.Prestador;
  dfe::TOrvoXmlNode* prestador = grupo(nfse, "prestador");
  pessoa(prestador, p.IdentificacaoPrestador.CpfCnpj);
  campo(prestador, tcStr, "inscricaoMunicipal", 1, 16, 1, p.IdentificacaoPrestador.InscricaoMunicipal);
  campo(prestador, tcStr, "razaoSocial", 1, 60, 1, p.RazaoSocial);
  endereco(prestador, p.Endereco);
  contato(prestador, p.Contato, 1);

  const TDadosTomador& t = n.Tomador;
  dfe::TOrvoXmlNode* tomador = grupo(nfse, "tomador");
  const bool identificado = !t.IdentificacaoTomador.CpfCnpj.empty();
  campo(tomador, tcStr, "tomadorIdentificado", 1, 1, 1, identificado ? "1" : "2");
  if (identificado) {
    pessoa(tomador, t.IdentificacaoTomador.CpfCnpj);
    campo(tomador, tcStr, "inscricaoMunicipal", 1, 16, 0, t.IdentificacaoTomador.InscricaoMunicipal);
    campo(tomador, tcStr, "razaoSocial", 1, 60, 1, t.RazaoSocial);
    endereco(tomador, t.Endereco);
    contato(tomador, t.Contato, 0);
    campo(tomador, tcStr, "apelido", 1, 60, 0, t.NomeFantasia);
  }

  const TDadosIntermediario& i = n.Intermediario;
  if (!i.Identificacao.CpfCnpj.empty()) {
    dfe::TOrvoXmlNode* intermediador = grupo(nfse, "intermediador");
    pessoa(intermediador, i.Identificacao.CpfCnpj);
    campo(intermediador, tcStr, "inscricaoMunicipal", 1, 16, 1, i.Identificacao.InscricaoMunicipal);
    campo(intermediador, tcStr, "razaoSocial", 1, 60, 1, i.RazaoSocial);
    endereco(intermediador, i.Endereco);
    contato(intermediador, i.Contato, 1);
  }

  dfe::TOrvoXmlNode* atividade = grupo(nfse, "atividadeExecutada");
  campo(atividade, tcStr, "codigoServico", 1, 5, 1, foundation::FiltrarDigitos(s.ItemListaServico));
  campo(atividade, tcStr, "descricaoServico", 1, 100, 1, discriminacao);
  campo(atividade, tcStr, "codigoAtividade", 1, 20, 1, s.CodigoCnae);
  campo(atividade, tcStr, "descricaoAtividade", 1, 100, 1, s.Descricao);
  dfe::TOrvoXmlNode* local = grupo(atividade, "localPrestacao");
  campo(local, tcStr, "codigoEstado", 2, 2, 1, s.UFPrestacao);
  campo(local, tcStr, "descricaoEstado", 2, 2, 1, s.UFPrestacao);
  campo(local, tcStr, "codigoMunipio", 1, 5, 1, TomCTAConsult(s.CodigoMunicipio));
  campo(local, tcStr, "descricaoMunicipio", 1, 60, 1, s.MunicipioPrestacaoServico);
  campo(atividade, tcStr, "tipoTributacao", 1, 1, 1, Owner().TributacaoToStr(s.Tributacao));
  campo(atividade, tcStr, "tipoRecolhimento", 1, 1, 1, n.TipoRecolhimento);
  campo(atividade, tcDe4, "aliquota", 1, 7, 1, v.Aliquota);

  dfe::TOrvoXmlNode* deducoes = grupo(nfse, "deducoes");
  campo(deducoes, tcStr, "tipo", 1, 1, 1, Owner().TipoDeducaoToStr(v.TipoDeducao));

  dfe::TOrvoXmlNode* detalhamento = grupo(nfse, "detalhamentoNota");
  campo(detalhamento, tcStr, "descricaoNota", 1, 256, 1, discriminacao);
  const auto alertaDeMaximo = [&](const char* elemento) {
    RegistrarAlerta("#", elemento, "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " +
                        std::to_string(kMaximoDeItensCTAConsult));
  };
  dfe::TOrvoXmlNode* itens = grupo(detalhamento, "itensServico");
  const TItemServicoCollection& servicos = s.ItemServico;
  for (int k = 0; k < servicos.Count(); ++k) {
    const TItemServicoCollectionItem& item = *servicos.Items(k);
    dfe::TOrvoXmlNode* no = grupo(itens, "item");
    no->SetAttribute("nItem", std::to_string(k + 1));
    campo(no, tcStr, "tributavel", 1, 5, 1, Owner().SimNaoToStr(item.Tributavel));
    campo(no, tcStr, "descricao", 1, 60, 1, item.Descricao);
    campo(no, tcInt, "quantidade", 1, 4, 1, item.Quantidade);
    campo(no, tcDe2, "valorUnitario", 1, 15, 1, item.ValorUnitario);
    campo(no, tcDe2, "valorTotal", 1, 15, 1, item.ValorTotal);
  }
  if (servicos.Count() > kMaximoDeItensCTAConsult) alertaDeMaximo("item");

  dfe::TOrvoXmlNode* totais = grupo(detalhamento, "totais");
  // "valotTotalNota" is the city's own spelling; the base reduction is the deductions again.
  campo(totais, tcDe2, "valotTotalNota", 1, 15, 1, v.ValorLiquidoNfse);
  campo(totais, tcDe2, "valorTotalServico", 1, 15, 1, v.ValorServicos);
  campo(totais, tcDe2, "valorTotalDeducao", 1, 15, 1, v.ValorDeducoes);
  campo(totais, tcDe2, "valorTotalISS", 1, 15, 1, v.ValorIss);
  campo(totais, tcDe2, "valorReducaoBC", 1, 15, 1, v.ValorDeducoes);

  const TImpostoCollection& impostos = s.Imposto;
  if (impostos.Count() > 0) {
    dfe::TOrvoXmlNode* federais = grupo(detalhamento, "impostosFederais");
    for (int k = 0; k < impostos.Count(); ++k) {
      const TImpostoCollectionItem& imposto = *impostos.Items(k);
      dfe::TOrvoXmlNode* no = grupo(federais, "imposto");
      no->SetAttribute("nItem", std::to_string(k + 1));
      campo(no, tcInt, "codigoImposto", 1, 4, 1, imposto.Codigo);
      campo(no, tcStr, "descricaoImposto", 1, 60, 1, imposto.Descricao);
      campo(no, tcDe4, "aliquota", 1, 8, 1, imposto.Aliquota);
      campo(no, tcDe2, "valorImposto", 1, 15, 1, imposto.Valor);
    }
    if (impostos.Count() > kMaximoDeItensCTAConsult) alertaDeMaximo("imposto");
  }
  return true;
}

}  // namespace orvo::nfse
