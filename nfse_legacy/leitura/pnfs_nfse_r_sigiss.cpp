// The SigIss reader: one flat "DadosNota" with the note, its values, the provider and the taker
// side by side; the values fill both the NFS-e's own values and the service's.
#include <string>

#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_campos.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

// Typed reads of the current group; texts trimmed for the exact comparisons.
struct TCamposSigIss {
  dfe::TLeitor& l;
  std::string Str(const char* tag) const { return rtl::Trim(rtl::VarToStr(l.rCampo(tcStr, tag))); }
  Currency De(const char* tag) const { return leitura::DecimalDaLeitura(l, tcDe2, tag); }
  double Dbl(const char* tag) const { return leitura::DecimalDaLeitura(l, tcDe2, tag); }
  TDateTime Data(const char* tag) const { return leitura::DataDaLeitura(l, tcDat, tag); }
};

}  // namespace

bool TNFSeR::LerNfseLayoutSigIss() {
  dfe::TLeitor& l = Leitor;
  const TCamposSigIss c{l};
  if (l.rExtrai(1, "DadosNota").empty()) return false;
  TValores& v = NFSe.Servico.Valores;
  NFSe.dhRecebimento = rtl::Now();

  NFSe.id_sis_legado = leitura::InteiroDaLeitura(l, "id_sis_legado");
  NFSe.CodigoVerificacao = c.Str("autenticidade");
  NFSe.Numero = c.Str("nota");
  NFSe.DataEmissao = c.Data("dt_conversao");
  NFSe.DataEmissaoRps = c.Data("emissao_rps");
  // "Normal" or "Cancelada"; a note that does not say (the one kept of a city's answer naming only
  // its number) is a normal one. Another word is no state this reader knows: never read as valid.
  const std::string status = c.Str("StatusNFe");
  if (!status.empty() && status != "Normal" && status != "Cancelada") leitura::CampoInvalidoDaLeitura(l, "StatusNFe", status);
  const bool cancelada = status == "Cancelada";
  NFSe.Status = cancelada ? srCancelado : srNormal;
  NFSe.Cancelada = cancelada ? snSim : snNao;
  // "SIM" or "NAO"; a note that does not say is an optant, as the layout reads it. Another word
  // is neither.
  const std::string simples = c.Str("OpcaoSimples");
  if (!simples.empty() && simples != "SIM" && simples != "NAO") leitura::CampoInvalidoDaLeitura(l, "OpcaoSimples", simples);
  NFSe.OptanteSimplesNacional = simples == "NAO" ? snNao : snSim;
  NFSe.ValoresNfse.ValorLiquidoNfse = c.De("valor");
  NFSe.ValoresNfse.BaseCalculo = c.De("valor");
  NFSe.ValoresNfse.Aliquota = c.Dbl("aliquota_atividade");
  NFSe.ValoresNfse.ValorIss = c.De("iss");
  NFSe.Servico.ItemListaServico = c.Str("servico");
  NFSe.Servico.Discriminacao = c.Str("descricao");
  v.ValorServicos = c.De("valor");
  v.BaseCalculo = c.De("valor");
  v.Aliquota = c.Dbl("aliquota_atividade");
  v.ValorIss = c.De("iss");
  // "NAO", "SIM" (withheld, amount 0) or the withheld amount; any other text is refused naming the
  // field. A note that does not say (the one kept of a city's answer naming only its number)
  // claims no withholding: the service's own state stays.
  const std::string retido = c.Str("ISSRetido");
  if (retido == "NAO") {
    v.IssRetido = stNormal;
  } else if (!retido.empty()) {
    v.ValorIssRetido = retido == "SIM" ? Currency() : c.De("ISSRetido");
    v.IssRetido = stRetencao;
  }
  v.ValorLiquidoNfse = v.ValorServicos - (v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll +
                                          v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado +
                                          v.ValorIssRetido);

  TDadosPrestador& p = NFSe.PrestadorServico;
  p.RazaoSocial = c.Str("prestador_razao");
  p.Endereco.Endereco = c.Str("prestador_endereco");
  p.Endereco.Numero = c.Str("prestador_numero");
  p.Endereco.Complemento = c.Str("prestador_complemento");
  p.Endereco.Bairro = c.Str("prestador_bairro");
  p.Endereco.xMunicipio = c.Str("prestador_cidade");
  p.Endereco.UF = c.Str("prestador_estado");
  p.Endereco.CEP = c.Str("prestador_cep");
  p.Contato.Email = c.Str("prestador_email");
  TDadosTomador& t = NFSe.Tomador;
  t.IdentificacaoTomador.CpfCnpj = c.Str("cnpj_tomador");
  t.RazaoSocial = c.Str("razao_tomador");
  t.Endereco.Endereco = c.Str("endereco_tomador");
  t.Endereco.Numero = c.Str("numero_tomador");
  t.Endereco.Complemento = c.Str("complemento_tomador");
  t.Endereco.Bairro = c.Str("bairro_tomador");
  t.Endereco.xMunicipio = c.Str("cidade_tomador");
  t.Endereco.UF = c.Str("estado_tomador");
  t.Endereco.CEP = c.Str("cep_tomador");
  t.Contato.Email = c.Str("email_tomador");
  NFSe.Link = c.Str("LinkImpressao");
  // The RPS the note came from and the provider's CNPJ, where the note names them (the note this
  // component keeps of a GerarNota does).
  NFSe.IdentificacaoRps.Numero = c.Str("rps_num");
  NFSe.IdentificacaoRps.Serie = c.Str("rps_serie");
  p.IdentificacaoPrestador.Cnpj = c.Str("prestador_cnpj");
  return true;
}

}  // namespace orvo::nfse_legacy
