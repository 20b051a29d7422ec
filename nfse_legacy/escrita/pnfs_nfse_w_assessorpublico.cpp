#include "nfse_legacy/escrita/pnfs_nfse_w_assessorpublico.h"

#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

rtl::Variant AssessorValor(Currency valor) { return rtl::Variant(valor.ToDouble()); }

}  // namespace

std::string TNFSeW_AssesorPublico::ObterNomeArquivo() {
  return foundation::FiltrarDigitos(Nota().InfID.ID) + ".xml";
}

bool TNFSeW_AssesorPublico::GerarXml() {
  const TNFSe& nota = Nota();
  Gerador.ListaDeAlertas.Clear();
  Gerador.ArquivoFormatoXML.clear();
  Gerador.Prefixo = Prefixo4;
  Gerador.Opcoes.QuebraLinha = QuebradeLinha;

  const TValores& v = nota.Servico.Valores;
  const TDadosTomador& tomador = nota.Tomador;
  // Every field required, within the size the layout gives it.
  auto campo = [this](dfe::TOrvoTipoCampo tipo, std::string_view tag, int16_t maximo, const rtl::Variant& valor) {
    Gerador.wCampo(tipo, "", tag, 1, maximo, 1, valor, "");
  };
  // A withheld federal tax is flagged right after its amount.
  auto tributo = [&](std::string_view tag, std::string_view retencao, Currency valor) {
    campo(tcDe2, tag, 15, AssessorValor(valor));
    if (valor > Currency()) campo(tcStr, retencao, 1, "S");
  };

  Gerador.wGrupo("NOTA");
  campo(tcStr, "LOTE", 15, nota.NumeroLote);
  campo(tcStr, "SEQUENCIA", 15, nota.IdentificacaoRps.Numero);
  campo(tcStr, "DATAEMISSAO", 10, rtl::FormatDateTime("dd/mm/yyyy", nota.DataEmissao, rtl::BrazilianFormatSettings()));
  campo(tcHor, "HORAEMISSAO", 10, rtl::Variant::FromDateTime(nota.DataEmissao));
  // Taxed in its own municipality ("D") or elsewhere ("F", with the place of incidence).
  const std::string incidencia = std::to_string(nota.Servico.MunicipioIncidencia);
  if (nota.Servico.CodigoMunicipio == incidencia) {
    campo(tcStr, "LOCAL", 1, "D");
  } else {
    campo(tcStr, "LOCAL", 1, "F");
    campo(tcStr, "UFFORA", 2, nota.Servico.UFPrestacao);
    campo(tcStr, "MUNICIPIOFORA", 7, incidencia);
  }
  // The RPS's situation is a number: a note that states none is a normal one, 0.
  const std::string situacao = rtl::Trim(nota.Situacao);
  campo(tcStr, "SITUACAO", 4, situacao.empty() ? std::string("0") : situacao);
  campo(tcStr, "RETIDO", 1, v.IssRetido == stRetencao ? "S" : "N");
  campo(tcStr, "ATIVIDADE", 10, nota.Servico.ItemListaServico);
  campo(tcDe2, "ALIQUOTAAPLICADA", 5, rtl::Variant(v.Aliquota));
  campo(tcDe2, "DEDUCAO", 15, AssessorValor(v.ValorDeducoes));
  campo(tcDe2, "IMPOSTO", 15, AssessorValor(v.valorOutrasRetencoes));
  campo(tcDe2, "RETENCAO", 15, AssessorValor(v.ValorIssRetido));
  campo(tcStr, "OBSERVACAO", 1000, nota.Servico.Discriminacao);
  campo(tcStr, "CPFCNPJ", 14, tomador.IdentificacaoTomador.CpfCnpj);
  campo(tcStr, "RGIE", 14, tomador.IdentificacaoTomador.InscricaoEstadual);
  campo(tcStr, "NOMERAZAO", 60, tomador.RazaoSocial);
  campo(tcStr, "NOMEFANTASIA", 60, tomador.RazaoSocial);
  campo(tcStr, "MUNICIPIO", 7, tomador.Endereco.CodigoMunicipio);
  campo(tcStr, "BAIRRO", 60, tomador.Endereco.Bairro);
  campo(tcStr, "CEP", 10, tomador.Endereco.CEP);
  campo(tcStr, "PREFIXO", 10, "RUA");
  campo(tcStr, "LOGRADOURO", 60, tomador.Endereco.Endereco);
  campo(tcStr, "COMPLEMENTO", 60, tomador.Endereco.Complemento);
  campo(tcStr, "NUMERO", 10, tomador.Endereco.Numero);
  campo(tcStr, "EMAIL", 100, tomador.Contato.Email);
  campo(tcStr, "DENTROPAIS", 1, "S");
  tributo("PIS", "RETPIS", v.ValorPis);
  tributo("COFINS", "RETCOFINS", v.ValorCofins);
  tributo("INSS", "RETINSS", v.ValorInss);
  tributo("IR", "RETIR", v.ValorIr);
  tributo("CSLL", "RETCSLL", v.ValorCsll);
  GerarServicos();
  Gerador.wGrupo("/NOTA");

  return Gerador.ListaDeAlertas.Count() == 0;
}

void TNFSeW_AssesorPublico::GerarServicos() {
  Gerador.wGrupo("SERVICOS");
  for (const auto* item : NFSe->Servico.ItemServico) {
    Gerador.wGrupo("SERVICO");
    Gerador.wCampo(tcStr, "", "DESCRICAO", 1, 60, 1, item->Descricao, "");
    Gerador.wCampo(tcDe2, "", "VALORUNIT", 1, 15, 1, AssessorValor(item->ValorUnitario), "");
    // The service takes the quantity with two decimals, as every amount of the record.
    Gerador.wCampo(tcDe2, "", "QUANTIDADE", 1, 10, 1, AssessorValor(item->Quantidade), "");
    Gerador.wCampo(tcDe2, "", "DESCONTO", 1, 10, 1, AssessorValor(item->DescontoIncondicionado), "");
    Gerador.wGrupo("/SERVICO");
  }
  Gerador.wGrupo("/SERVICOS");
}

}  // namespace orvo::nfse_legacy
