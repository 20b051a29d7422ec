#include "nfse_legacy/escrita/pnfs_nfse_w_geisweb.h"

#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

// The namespace of the provider's batch-sending schema.
constexpr const char* kGeisWebNamespace = "http://www.geisweb.com.br/xsd/envio_lote_rps.xsd";

rtl::Variant GeisWebValor(Currency valor) { return rtl::Variant(valor.ToDouble()); }

}  // namespace

std::string TNFSeW_GeisWeb::ObterNomeArquivo() { return foundation::FiltrarDigitos(Nota().InfID.ID) + ".xml"; }

bool TNFSeW_GeisWeb::GerarXml() {
  const TNFSe& nota = Nota();
  Gerador.ListaDeAlertas.Clear();
  Gerador.ArquivoFormatoXML.clear();
  Gerador.Opcoes.DecimalChar = U'.';
  Gerador.Opcoes.QuebraLinha = QuebradeLinha;

  Gerador.Prefixo = Prefixo4;
  Gerador.wGrupo(std::string("Rps xmlns=\"") + kGeisWebNamespace + "\"");
  Gerador.wGrupo("IdentificacaoRps");
  Gerador.wCampo(tcInt, "", "NumeroRps", 1, 8, 1, nota.IdentificacaoRps.Numero, "");
  Gerador.wGrupo("/IdentificacaoRps");
  // Day first with slashes, as text, whatever the host's date format.
  Gerador.wCampo(tcStr, "", "DataEmissao", 1, 10, 1,
                 rtl::FormatDateTime("dd/mm/yyyy", nota.DataEmissao, rtl::BrazilianFormatSettings()), "");
  GerarServico();
  Gerador.Prefixo = Prefixo3;
  GerarPrestadorServico();
  GerarTomadorServico();
  GerarOrgaoGeradorEOutrosImpostos();
  Gerador.Prefixo = Prefixo4;
  Gerador.wGrupo("/Rps");

  Gerador.gtAjustarRegistros(nota.InfID.ID);
  return Gerador.ListaDeAlertas.Count() == 0;
}

void TNFSeW_GeisWeb::GerarServico() {
  const TDadosServico& servico = NFSe->Servico;
  Gerador.wGrupo("Servico");
  Gerador.Prefixo = Prefixo3;
  Gerador.wGrupo("Valores");
  Gerador.wCampo(tcDe2, "", "ValorServicos", 1, 13, 1, GeisWebValor(servico.Valores.ValorServicos), "");
  Gerador.wCampo(tcDe2, "", "BaseCalculo", 1, 13, 1, GeisWebValor(servico.Valores.BaseCalculo), "");
  Gerador.wCampo(tcDe2, "", "Aliquota", 1, 13, 1, rtl::Variant(servico.Valores.Aliquota), "");
  Gerador.wGrupo("/Valores");
  Gerador.wCampo(tcStr, "", "CodigoServico", 1, 4, 1, servico.ItemListaServico, "");
  Gerador.wCampo(tcStr, "", "TipoLancamento", 1, 1, 1, "P", "");
  Gerador.wCampo(tcStr, "", "Discriminacao", 1, 1500, 1, servico.Discriminacao, "");
  Gerador.wCampo(tcStr, "", "MunicipioPrestacaoServico", 1, 100, 1, servico.CodigoMunicipio, "");
  Gerador.Prefixo = Prefixo4;
  Gerador.wGrupo("/Servico");
}

void TNFSeW_GeisWeb::GerarPrestadorServico() {
  const TIdentificacaoPrestador& prestador = NFSe->PrestadorServico.IdentificacaoPrestador;
  Gerador.wGrupo("PrestadorServico");
  Gerador.wGrupo("IdentificacaoPrestador");
  Gerador.wCampo(tcStr, "", "CnpjCpf", 1, 14, 1, prestador.Cnpj, "");
  Gerador.wCampo(tcStr, "", "InscricaoMunicipal", 1, 16, 1, prestador.InscricaoMunicipal, "");
  Gerador.wCampo(tcInt, "", "Regime", 1, 1, 1, 6, "");
  Gerador.wGrupo("/IdentificacaoPrestador");
  Gerador.wGrupo("/PrestadorServico");
}

void TNFSeW_GeisWeb::GerarTomadorServico() {
  const TDadosTomador& tomador = NFSe->Tomador;
  Gerador.wGrupo("TomadorServico");
  Gerador.wGrupo("IdentificacaoTomador");
  Gerador.wCampo(tcStr, "", "CnpjCpf", 1, 14, 1, tomador.IdentificacaoTomador.CpfCnpj, "");
  Gerador.wGrupo("/IdentificacaoTomador");
  Gerador.wCampo(tcStr, "", "RazaoSocial", 1, 100, 1, tomador.RazaoSocial, "");
  Gerador.wGrupo("Endereco");
  Gerador.wCampo(tcStr, "", "Rua", 1, 60, 1, tomador.Endereco.Endereco, "");
  Gerador.wCampo(tcStr, "", "Numero", 1, 10, 1, tomador.Endereco.Numero, "");
  Gerador.wCampo(tcStr, "", "Bairro", 1, 50, 1, tomador.Endereco.Bairro, "");
  Gerador.wCampo(tcStr, "", "Cidade", 1, 40, 1, tomador.Endereco.CodigoMunicipio, "");
  Gerador.wCampo(tcStr, "", "Estado", 1, 2, 1, tomador.Endereco.UF, "");
  Gerador.wCampo(tcStr, "", "Cep", 1, 11, 1, tomador.Endereco.CEP, "");
  Gerador.wGrupo("/Endereco");
  Gerador.wGrupo("/TomadorServico");
}

void TNFSeW_GeisWeb::GerarOrgaoGeradorEOutrosImpostos() {
  const TDadosServico& servico = NFSe->Servico;
  const TValores& v = servico.Valores;
  Gerador.wGrupo("OrgaoGerador");
  Gerador.wCampo(tcStr, "", "CodigoMunicipio", 1, 10, 1, servico.CodigoMunicipio, "");
  Gerador.wCampo(tcStr, "", "Uf", 1, 2, 1, servico.UFPrestacao, "");
  Gerador.wGrupo("/OrgaoGerador");
  Gerador.wGrupo("OutrosImpostos");
  Gerador.wCampo(tcDe2, "", "Pis", 1, 13, 1, GeisWebValor(v.ValorPis), "");
  Gerador.wCampo(tcDe2, "", "Cofins", 1, 13, 1, GeisWebValor(v.ValorCofins), "");
  Gerador.wCampo(tcDe2, "", "Csll", 1, 13, 1, GeisWebValor(v.ValorCsll), "");
  Gerador.wCampo(tcDe2, "", "Irrf", 1, 13, 1, GeisWebValor(v.ValorIr), "");
  Gerador.wCampo(tcDe2, "", "Inss", 1, 13, 1, GeisWebValor(v.ValorInss), "");
  Gerador.wGrupo("/OutrosImpostos");
}

}  // namespace orvo::nfse_legacy
