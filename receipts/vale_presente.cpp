#include "receipts/vale_presente.h"

#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8_text.h"
#include "receipts/arquivo_comprovante.h"
#include "reports/common/formulario_rl.h"

namespace orvo::receipts {
namespace {

using report::Alignment;

constexpr const char* kSaudacao =
    "Parabéns! O vale-presentes é a forma mais carinhosa de lhe dar a liberdade para escolher o presente que combina "
    "com você. Boas compras!";
constexpr const char* kCondicoes[] = {
    "- VALOR DIGITAL VÁLIDO EXCLUSIVAMENTE", "PARA COMPRAS NAS LOJAS  DO GRUPO", "TAVRIL. NÃO É POSSÍVEL A DEVOLUÇÃO",
    "EM VALOR;",                             "- VALIDADE DESTE BENEFÍCIO É DE  1 ANO", "A PARTIR DA DATA DE EMISSÃO;",
    "- NECESSÁRIO APRESENTAÇÃO DOS",         "DOCUMENTOS PESSOAIS PARA",               "VALIDAR O USO DESTE CRÉDITO;",
    "- ESTE VALOR DEVE SER UTILIZADO",       "INTEGRALMENTE NA COMPRA;",
};

}  // namespace

std::string ValorDoValePresente(const std::string& valor) {
  // Money keeps four decimals; the voucher shows two.
  const rtl::Currency quantia(foundation::ConverterTextoEmFloatEstrito(rtl::Trim(valor)));
  return foundation::FormatarNumeroBrasil(quantia.ToDouble(), "R$ ,0.00");
}

TfrmValePresente::TfrmValePresente(TAmbienteComprovante ambiente) : TfrmComprovante(std::move(ambiente)) {
  reports::TRLReport& r = Modelo40ColA;
  PapelDoComprovante(r, "Modelo40ColA", "Vale presente", 80, 400, {4, 5, 4, 5});
  const double w = r.PrintableWidth();

  rlbLogo = CriarBlocoLogo(r, "rlbLogo");
  rlbLogo.Banda->Visible = true;

  rlbTopo = &r.AddBand(report::BandType::Header, "rlbTopo", 0);
  report::Band& t = *rlbTopo;
  t.AutoExpand = true;
  reports::Rotulo(t, "rllTitulo", "V A L E  P R E S E N T E S", 0, 0, w, 26, 0, 16, true, Alignment::Center)
      .Font.Italic = true;
  reports::Linha(t, "rlsTitulo", report::Shape::Kind::HorizontalLine, 0, 28, w).PenWidth = 3;
  reports::Rotulo(t, "rllValor", "", 0, 34, w, 46, 0, 30, true, Alignment::Center);
  report::Memo& saudacao = reports::Memorando(t, "rlmSaudacao", 0, 84, w, 24, 0, 14, true);
  saudacao.Lines = kSaudacao;
  saudacao.Alignment = Alignment::Center;
  saudacao.AutoSize = true;
  report::Memo& condicoes = reports::Memorando(t, "rlmCondicoes", 0, 0, w, 12, 0, 8);
  for (const char* linha : kCondicoes) condicoes.AddLine(linha);
  condicoes.Alignment = Alignment::Justify;
  condicoes.AutoSize = true;
  condicoes.Borders.SetAll(true);
  auto& barras = t.Add<TCodigoDeBarrasComprovante>("RLBarcode1");
  barras.Width = w;
  barras.Height = 56;
  barras.ShowText = true;
  barras.Font.Size = 9;
  reports::Rotulo(t, "rllEmitidoEm", "Emitido Em:", 0, 0, w / 2 - 2, 18, 0, 11, true, Alignment::Right);
  report::Label& emissao = reports::Rotulo(t, "rllEmissao", "", w / 2 + 2, 0, w / 2 - 2, 18, 0, 11, true);
  emissao.Font.Underline = true;

  t.BeforePrint = [this, &saudacao, &condicoes, &barras, &emissao](report::Band& b, bool&) {
    const TArquivoComprovante ini(FAmbiente.Arquivo(kArquivoValePresente));
    const std::string valor = ini.LerTexto("vp", "Valor");
    try {
      dynamic_cast<report::Label&>(*b.Find("rllValor")).Caption = ValorDoValePresente(valor);
    } catch (const rtl::EConvertError&) {
      foundation::ErroDecimalDoIni("vp", "Valor", valor);
    }
    emissao.Caption = ini.LerTexto("vp", "Emissao");
    barras.Caption = ini.LerTexto("vp", "Rastreio");
    // The two text blocks grow downwards; what is under them follows.
    saudacao.AdjustSize();
    condicoes.Top = saudacao.Bottom() + 6;
    condicoes.AdjustSize();
    barras.Top = condicoes.Bottom() + 8;
    emissao.Top = barras.Bottom() + 4;
    b.Find("rllEmitidoEm")->Top = emissao.Top;
  };
  RegistrarModelo(r);
}

}  // namespace orvo::receipts
