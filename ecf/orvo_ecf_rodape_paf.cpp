// ecf/orvo_ecf_rodape_paf.cpp — the lines the PAF-ECF rules and the state consumer programmes
// put at the end of a fiscal coupon, composed from the coupon's footer data.
#include "ecf/orvo_ecf.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {
namespace {

std::string ValorBR(double valor) { return foundation::FormatarNumeroBrasil(valor, ",#0.00"); }
std::string ComZeros(int64_t valor, int largura) { return foundation::InteiroComZeros(valor, largura); }
int32_t InteiroDoCOO(const std::string& texto) {
  int32_t n = 0;
  return rtl::TryStrToInt(rtl::Trim(texto), n) ? n : 0;
}

}  // namespace

std::string TOrvoECF::PrefixoQuebraRodape(const std::string& Texto) const {
  return (QuebraLinhaRodape ? "\r\n" : "") + Texto;
}

std::string TOrvoECF::MontaRodapeAbastecimentos() {
  TORVORodapeAbastecimentos& bombas = InfoRodapeCupom().PostoCombustivel;
  std::string r;
  if (!bombas.Imprimir) return r;
  for (int i = 0; i < bombas.Count(); ++i) {
    const TORVORodapeAbastecimento& a = bombas[i];
    r += "\n#CF:B" + ComZeros(a.Bico, 2) + " EI" + foundation::FormatarNumeroBrasil(a.EI, "0000000.000") + " EF" +
         foundation::FormatarNumeroBrasil(a.EF, "0000000.000") + " V" +
         foundation::FormatarNumeroBrasil(a.Volume, "0.000") + (a.Automatico ? "A" : a.Manual ? "M" : "");
  }
  return r;
}

std::string TOrvoECF::MontaRodapeRestaurante() {
  const TOrvoECFRodapeRestaurante& mesa = InfoRodapeCupom().Restaurante;
  if (!mesa.Imprimir) return "";
  const std::string rotulo = mesa.ContaCliente ? "Conta de Cliente" : "Mesa";
  if (mesa.COO < 1)
    return "\n" + rotulo + " " + mesa.Mesa + " – SEM EMISSÃO DE CONFERÊNCIA DE " + rtl::Utf8UpperCase(rotulo);
  std::string r = "\nECF:" + ComZeros(mesa.ECF, 3) + " - Conf. de " + rotulo;
  if (mesa.CER > 0) r += " - CER:" + ComZeros(mesa.CER, 4);
  return r + " – COO:" + ComZeros(mesa.COO, 6);
}

std::string TOrvoECF::MontaRodapeProgramas() {
  TOrvoECFRodape& rodape = InfoRodapeCupom();
  if (rodape.CupomMania) {
    return "\nCUPOM MANIA, CONCORRA A PRÊMIOS\nENVIE SMS P/ 6789: " +
           rtl::Utf8Copy(foundation::FiltrarDigitos(IE()), 1, 8) + rtl::FormatDateTime("ddmmyy", DataHora()) +
           ComZeros(InteiroDoCOO(NumCupom()), 6) + ComZeros(InteiroDoCOO(NumECF()), 3) +
           "\nPROCON: Av. Rio Branco, 25 - Centro–RJ. Tel: 151\nALERJ - Rua da Alfandega, 8 - Tel. 0800 2827060";
  }
  if (rodape.MinasLegal) {
    return "\n" + rtl::Format("MINAS LEGAL: %s %s %s",
                              {foundation::FiltrarDigitos(CNPJ()), rtl::FormatDateTime("ddmmyyyy", DataHora()),
                               std::to_string(foundation::TruncarCorrigido(Subtotal() * 100))});
  }
  if (rodape.ParaibaLegal) {
    return "\nPARAÍBA LEGAL – RECEITA CIDADÃ\nTORPEDO PREMIADO:\n" +
           rtl::Format("%s %s %s %s", {foundation::FiltrarDigitos(IE()), rtl::FormatDateTime("ddmmyyyy", DataHora()),
                                       NumCupom(), std::to_string(foundation::TruncarCorrigido(Subtotal() * 100))});
  }
  std::string r;
  if (rodape.NotaLegalDF.Imprimir) {
    if (rodape.NotaLegalDF.ProgramaDeCredito)
      r += "\nESTABELECIMENTO INCLUÍDO NO PROGRAMA DE\nCONCESSÃO DE CRÉDITOS - LEI Nº 4.159/2008.";
    r += "\n<n>NOTA LEGAL:</n> ICMS = " + ValorBR(rodape.NotaLegalDF.ValorICMS) +
         " ISS = " + ValorBR(rodape.NotaLegalDF.ValorISS);
  }
  return r;
}

std::string TOrvoECF::MontaRodapeImpostos() {
  const TOrvoECFRodapeImposto& imposto = InfoRodapeCupom().Imposto;
  const std::string fonte = rtl::Trim(imposto.Fonte).empty() ? "" : "\nFonte:" + imposto.Fonte;
  const std::string chave = " " + rtl::Trim(imposto.Chave);
  if (imposto.ValorAproximado > 0) {
    const double s = Subtotal();
    const double p = imposto.ValorAproximado / s * 100;
    if (!rtl::Trim(imposto.Texto).empty()) return rtl::Format(imposto.Texto, {imposto.ValorAproximado, p});
    return "Val.Aprox.Impostos R$" + ValorBR(imposto.ValorAproximado) + "(" + ValorBR(p) + "%)" +
           (rtl::Trim(imposto.Fonte).empty() ? "" : " Fonte:" + imposto.Fonte);
  }
  const double f = imposto.ValorAproximadoFederal, e = imposto.ValorAproximadoEstadual,
               m = imposto.ValorAproximadoMunicipal;
  if (f <= 0 && e <= 0 && m <= 0) return "";
  const double s = Subtotal();
  if (!rtl::Trim(imposto.Texto).empty())
    return rtl::Format(imposto.Texto, {f, f / s * 100, e, e / s * 100, m, m / s * 100});
  if (imposto.ModoCompacto && m > 0 && e > 0)
    return "Trib aprox R$:" + ValorBR(f) + " Fed, " + ValorBR(e) + " Est e " + ValorBR(m) + " Mun" + fonte + chave;
  if (imposto.ModoCompacto)
    return "Trib aprox R$:" + ValorBR(f) + " Federal" + (e > 0 ? ", " + ValorBR(e) + " Estadual" : "") +
           (m > 0 ? ", " + ValorBR(m) + " Municipal" : "") + fonte + chave;
  return "Você pagou aproximadamente:\nR$ " + ValorBR(f) + " de tributos federais" +
         (e > 0 ? "\nR$ " + ValorBR(e) + " de tributos estaduais" : "") +
         (m > 0 ? "\nR$ " + ValorBR(m) + " de tributos municipais" : "") + "\nR$ " + ValorBR(s - (m + f + e)) +
         " pelos produtos/serviços" + fonte + chave;
}

std::string TOrvoECF::GetRodapePaf() {
  auto trava = Travar();
  TOrvoECFRodape& rodape = InfoRodapeCupom();
  std::string r;
  if (!rtl::Trim(rodape.MD5()).empty()) {
    r = "MD-5:" + rtl::Trim(rodape.MD5());
    TOrvoECFConsumidor& consumidor = FECF->Consumidor();
    if (rodape.NotaLegalDF.Imprimir && consumidor.Enviado() && !consumidor.Documento().empty()) r += "\"NL\"";
  }
  const std::pair<const char*, const std::string*> itens[] = {{"PV", &rodape.PreVenda},
                                                               {"DAV", &rodape.Dav},
                                                               {"Fórmula manipulada conf. DAV nº : ", &rodape.DavFarm},
                                                               {"DAV-OS", &rodape.DavOs},
                                                               {"NF:", &rodape.NF}};
  for (const auto& [prefixo, valor] : itens)
    if (!rtl::Trim(*valor).empty()) r += PrefixoQuebraRodape(prefixo + rtl::Trim(*valor));
  r = rtl::Trim(r) + "\n" + rtl::Trim(MontaRodapeAbastecimentos());
  r = rtl::Trim(r) + "\n" + rtl::Trim(MontaRodapeRestaurante());
  r = rtl::Trim(r) + "\n" + rtl::Trim(MontaRodapeProgramas());
  r = rtl::Trim(r) + "\n" + rtl::Trim(MontaRodapeImpostos());
  if (!rtl::Trim(rodape.Placa).empty()) r += "\nPlaca: " + rtl::Trim(rodape.Placa);
  rodape.PostoCombustivel.Clear();
  rodape.PostoCombustivel.Imprimir = false;
  return rtl::Trim(r);
}

}  // namespace orvo::ecf
